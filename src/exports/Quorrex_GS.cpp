/*
 * A dialog that turns a fixed set of link lines into script text to paste elsewhere. The lines go
 * into a LinkGridModel shown in lstGS; btnGSClick reads the code, format, symbol and numbering
 * choices from the controls, passes them with the model's lines to ScriptGenerator::generate and
 * fills Scr with the result. btnCSClick copies Scr's text to the clipboard. The three numbering
 * buttons share bnNumClick, which enables the symbol box only while bnSym is checked.
 */
#include "exports/Quorrex_GS.h"

#include "exports/ScriptGenerator.h"
#include "platform/Guarded.h"
#include "platform/MemoLines.h"
#include "store/LinkGridModel.h"
#include "ui_Quorrex_GS.h"

#include <QClipboard>
#include <QGuiApplication>

TfrmGS::TfrmGS(const QStringList& lines, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGS>()), m_links(new LinkGridModel(this))
{
    m_ui->setupUi(this);
    setFixedSize(498, 554);
    m_links->setLines(lines);
    m_ui->lstGS->setModel(m_links);
    m_ui->txtSym->setCurrentText(QStringLiteral("¥"));

    connect(m_ui->btnGS, &QPushButton::clicked, this, guarded(this, &TfrmGS::btnGSClick));
    connect(m_ui->btnCS, &QPushButton::clicked, this, guarded(this, &TfrmGS::btnCSClick));
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_ui->bnSym), static_cast<QAbstractButton*>(m_ui->bnNum),
          static_cast<QAbstractButton*>(m_ui->bnNot)})
        connect(button, &QAbstractButton::clicked, this, guarded([this, button] { bnNumClick(button); }));
}

TfrmGS::~TfrmGS() = default;

void TfrmGS::btnGSClick()
{
    using namespace ScriptGenerator;
    Options options;
    options.symbol = m_ui->txtSym->currentText();
    options.code = m_ui->cBB->isChecked() ? Code::BBCode : Code::Html;
    options.format = m_ui->fIn->isChecked() ? Format::LinkInside : Format::LinkOutside;
    // Symbol numbering wins when bnSym is checked, then plain numbers for bnNum; otherwise no
    // prefix.
    options.numbering = m_ui->bnSym->isChecked()   ? Numbering::Symbol
                        : m_ui->bnNum->isChecked() ? Numbering::Number
                                                   : Numbering::None;
    m_ui->Scr->clear();
    setMemoLines(m_ui->Scr, generate(m_links->lines(), options));
}

void TfrmGS::bnNumClick(QAbstractButton* Sender)
{
    // Runs for any of the three buttons, so the symbol box follows bnSym whichever button was
    // clicked.
    m_ui->txtSym->setEnabled(m_ui->bnSym->isChecked());
    if (Sender == m_ui->bnSym)
        m_ui->txtSym->setFocus();
}

void TfrmGS::btnCSClick()
{
    m_ui->Scr->selectAll();
    // The editor's own copy would turn non-breaking spaces of a name into blanks.
    QGuiApplication::clipboard()->setText(memoText(m_ui->Scr));
}
