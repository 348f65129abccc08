#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class EncoderPage;
}

// The link encoder and decoder page (sheet T3Sht): every line of the input memo encoded or decoded.
class EncoderPage final : public QWidget
{
    Q_OBJECT
public:
    explicit EncoderPage(QWidget* parent = nullptr);
    ~EncoderPage() override;

    // Encode (Sender's Tag 1) or decode (Tag 2) each line of txtED into txtEDRes.
    void EncodeDecode(QObject* Sender);
    void encodeOrDecode(bool encode);
    // Paste from Clipboard: txtED holds the clipboard's text and nothing else.
    void BitBtn6Click();
    // Copy to Clipboard: the whole result, left selected.
    void Button18Click();

    // The input memo, which takes dropped text files.
    QWidget* dropTarget() const;

private:
    std::unique_ptr<Ui::EncoderPage> m_ui;
};
