/*
 * URL-encodes or URL-decodes the input editor line by line into the result editor, with paste and
 * copy buttons. btnEncode and Button2 both reach EncodeDecode, and the sender's Tag property picks
 * the direction.
 */
#include "tools/EncoderPage.h"

#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/MemoLines.h"
#include "tools/URLRoutines.h"
#include "ui_EncoderPage.h"

#include <QClipboard>
#include <QGuiApplication>

EncoderPage::EncoderPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::EncoderPage>())
{
    m_ui->setupUi(this);
    for (QPushButton* button : {m_ui->btnEncode, m_ui->Button2})
        connect(button, &QPushButton::clicked, this, guarded([this, button] { EncodeDecode(button); }));
    connect(m_ui->BitBtn6, &QPushButton::clicked, this, guarded(this, &EncoderPage::BitBtn6Click));
    connect(m_ui->button18, &QPushButton::clicked, this, guarded(this, &EncoderPage::Button18Click));
    m_ui->BitBtn6->setIcon(Icons::get(Icon::Paste));
    m_ui->button18->setIcon(Icons::get(Icon::Copy));
}

QWidget* EncoderPage::dropTarget() const
{
    return m_ui->txtED;
}

EncoderPage::~EncoderPage() = default;

void EncoderPage::EncodeDecode(QObject* Sender)
{
    // Tag 1 encodes; any other Tag, or a null sender, decodes.
    encodeOrDecode(Sender && Sender->property("Tag").toInt() == 1);
}

void EncoderPage::encodeOrDecode(bool encode)
{
    m_ui->txtEDRes->clear();
    QStringList lines = memoLines(m_ui->txtED);
    // Each line is converted on its own, so the line breaks are kept and never encoded.
    for (QString& line : lines)
        line = encode ? URLEncode(line) : URLDecode(line);
    setMemoLines(m_ui->txtEDRes, lines);
}

void EncoderPage::BitBtn6Click()
{
    // Cleared first, so the paste replaces the text instead of going in at the cursor.
    m_ui->txtED->clear();
    m_ui->txtED->paste();
}

void EncoderPage::Button18Click()
{
    // The selection only shows what is copied; the clipboard text itself comes from memoText.
    m_ui->txtEDRes->selectAll();
    // The editor's own copy would hand a decoded non-breaking space over as a blank.
    QGuiApplication::clipboard()->setText(memoText(m_ui->txtEDRes));
}
