/*
 * Shows a log file chosen in the combo box as plain text. A change of its index runs
 * DisplayFile(), which reads the whole file and has decode() pick the encoding. A file that is
 * empty or cannot be opened leaves the earlier text in place.
 */
#include "Widget_Menu_OpenLog.h"
#include "ui_Widget_Menu_OpenLog.h"

#include <CXmlLanguage.h>
#include <TQAppSettings.h>

#include <QFile>
#include <QStringDecoder>

Widget_Menu_OpenLog::Widget_Menu_OpenLog(QWidget* parent)
    : Widget_DialogBase(parent)
    , ui(new Ui::Widget_Menu_OpenLog)
{
    ui->setupUi(this);
    ui->comboBox->setTitle(LoadStringFromID(1065));
    ui->comboBox->setFileMode(QFileDialog::ExistingFile);
    ui->comboBox->setCurrentDir(TQAppSettings::instance()->fileLog.value());
    // Connected after the box is set up, so index changes during the setup load nothing.
    connect(ui->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Widget_Menu_OpenLog::DisplayFile);
    InitText();
}

Widget_Menu_OpenLog::~Widget_Menu_OpenLog()
{
    delete ui;
}

void Widget_Menu_OpenLog::InitText()
{
    ui->label->setText(LoadStringFromID(1064));
}

QString Widget_Menu_OpenLog::decode(const QByteArray& bytes)
{
    {
        // UTF-8 goes first because its errors can be detected, while GB18030 may turn the same
        // bytes into wrong characters without complaint.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    // The byte order mark settles on UTF-8 despite damaged bytes, which then show as replacement
    // characters.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8.decode(bytes);
    }
    QStringDecoder gb("GB18030");
    if (!gb.isValid()) {
        QStringDecoder fallback(QStringDecoder::Utf8);
        return fallback.decode(bytes);
    }
    return gb.decode(bytes);
}

void Widget_Menu_OpenLog::DisplayFile()
{
    QFile file(ui->comboBox->currentText());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    // Plain text: a log line that looks like markup must show as written.
    ui->textEdit->setPlainText(decode(bytes));
}
