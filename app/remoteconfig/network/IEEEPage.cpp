/*
 * Edits the 802.1X settings and installs or deletes three files on the device, all through one
 * record. Installing or deleting writes an order into the record's block, for an install together
 * with the file's text, and asks the host for a save. Such an order is meant for one save: saved
 * clears it after a success and puts back the text area that recordsShown kept, and a fresh read
 * clears it as well. Both actions therefore need a loaded record.
 */
#include "IEEEPage.h"

#include "NetPageKit.h"

#include <CXmlLanguage.h>
#include <PageHost.h>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

IEEEPage::IEEEPage(QWidget* parent, PageHost* host)
    : RecordPage(parent),
      enable(new CheckBox(this)),
      version(new ComboBox(this)),
      user(new LineEdit(this, 1000)),
      password(new LineEdit(this, 1000)),
      m_ieee(addRecords(ParamType::Ieee8021x, ParamRecords::blockOnly(RecordSize))),
      m_host(host)
{
    m_ieee.setRequest(ParamRecords::Request::AllChannels);
    enable->setText(LoadStringFromID(2151));
    password->setEchoMode(QLineEdit::Password);

    // Titled as its button is: the status line names the page by it.
    infoLabel->setText(LoadStringFromID(2144));
    QVBoxLayout* page = NetPageKit::captionColumn(this, infoLabel, 12, 6, 0);
    const int labels[] = {2145, 2146, 2147, 1464};
    QWidget* controls[] = {enable, version, user, password};
    for (int r = 0; r < 4; ++r) {
        controls[r]->setFixedSize(200, 23);
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addSpacing(20);
        row->addWidget(NetPageKit::label(this, labels[r], 120, 23));
        row->addSpacing(20);
        row->addWidget(controls[r]);
        row->addStretch();
        page->addSpacing(10);
        page->addLayout(row);
    }
    const int pathLabels[] = {2148, 2149, 2150};
    // The loop number is the File value and also the index into the paths, buttons, states and
    // Held flags, so these have to stay in the same order. Each button's handler captures its own
    // copy of the file.
    for (int k = 0; k < 3; ++k) {
        const File file = File(k);
        paths[size_t(k)] = new QLineEdit(this);
        // The path comes only from the file dialog. It is bound to no record field and stays on
        // this computer.
        paths[size_t(k)]->setReadOnly(true);
        paths[size_t(k)]->setFixedSize(200, 23);
        browseButtons[size_t(k)] = new QPushButton(LoadStringFromID(2152), this);
        installButtons[size_t(k)] = new QPushButton(LoadStringFromID(2153), this);
        deleteButtons[size_t(k)] = new QPushButton(LoadStringFromID(1629), this);
        states[size_t(k)] = new QLabel(this);
        for (QPushButton* b : {browseButtons[size_t(k)], installButtons[size_t(k)], deleteButtons[size_t(k)]})
            b->setFixedSize(100, 23);
        auto* pathRow = new QHBoxLayout;
        pathRow->setSpacing(0);
        pathRow->addSpacing(20);
        pathRow->addWidget(NetPageKit::label(this, pathLabels[k], 120, 23));
        pathRow->addSpacing(30);
        pathRow->addWidget(paths[size_t(k)]);
        pathRow->addSpacing(30);
        pathRow->addWidget(browseButtons[size_t(k)]);
        pathRow->addStretch();
        auto* actions = new QHBoxLayout;
        actions->setSpacing(0);
        actions->addSpacing(160);
        actions->addWidget(installButtons[size_t(k)]);
        actions->addSpacing(50);
        actions->addWidget(deleteButtons[size_t(k)]);
        actions->addSpacing(20);
        actions->addWidget(states[size_t(k)]);
        actions->addStretch();
        page->addSpacing(k == 0 ? 50 : 10);
        page->addLayout(pathRow);
        page->addSpacing(10);
        page->addLayout(actions);
        connect(browseButtons[size_t(k)], &QPushButton::clicked, this, [this, file] { browse(file); });
        connect(installButtons[size_t(k)], &QPushButton::clicked, this, [this, file] { install(file); });
        connect(deleteButtons[size_t(k)], &QPushButton::clicked, this, [this, file] { remove(file); });
    }
    page->addStretch();

    using F = RecordBinder;
    NetPageKit::text(binder(), user, F::block(m_ieee, IeeeRecord::User));
    NetPageKit::text(binder(), password, F::block(m_ieee, IeeeRecord::Password));
    binder().choice(version, F::block(m_ieee, IeeeRecord::Version));
    binder().check(enable, F::block(m_ieee, IeeeRecord::On));
}

void IEEEPage::OnInitDlg()
{
    // The version box is bound in the constructor but gets its entries here, so this has to run
    // before a record is shown. A second call would add them twice.
    version->addItems({QStringLiteral("1"), QStringLiteral("2")});
    version->setCurrentIndex(0);
}

void IEEEPage::recordsShown()
{
    QByteArray& r = m_ieee.block();
    for (int k = 0; k < 3; ++k) {
        // Any value but 0 counts as held; only then is there something to delete, and the button
        // is enabled.
        const bool held = RecordBytes::u8(r, IeeeRecord::Held[k]) != 0;
        states[size_t(k)]->setText(LoadStringFromID(held ? 2155 : 2154));
        deleteButtons[size_t(k)]->setEnabled(held);
    }
    // A read ends every order the page gave before it.
    RecordBytes::write(r, IeeeRecord::DeleteOrder, 0);
    RecordBytes::write(r, IeeeRecord::InstallOrder, 0);
    // Kept so that saved can put it back after an install has overwritten the area.
    m_readText = r.mid(IeeeRecord::Text.offset, TextArea);
}

void IEEEPage::saved(PageResult result)
{
    // After a failed save the order and the file's text stay in the block.
    if (result != PageResult::Done)
        return;
    QByteArray& r = m_ieee.block();
    RecordBytes::write(r, IeeeRecord::DeleteOrder, 0);
    RecordBytes::write(r, IeeeRecord::InstallOrder, 0);
    // The size differs when no read has filled the copy yet. Replacing the area with a shorter
    // text would shrink the block and shift whatever follows, so it is then left alone.
    if (m_readText.size() == TextArea)
        r.replace(IeeeRecord::Text.offset, TextArea, m_readText);
}

void IEEEPage::choose(File file, const QString& path)
{
    // Only the path is kept; the file is opened when it is installed, so later changes to it
    // count.
    paths[size_t(file)]->setText(path);
}

// Returns 0 with the text filled in, -1 when no path is set or the file does not open, and
// otherwise the ID of the message to show. The text is written only on 0.
int IEEEPage::readFile(const QString& path, QByteArray* text)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // One byte more than the area takes tells a file that would not fit.
    const QByteArray bytes = f.read(TextArea);
    // At most TextArea - 1 bytes pass, which leaves room for a closing NUL. Text mode has already
    // turned CR LF into LF, so the converted length is what counts.
    if (bytes.size() > TextArea - 1)
        return 2156;
    *text = bytes;
    return 0;
}

void IEEEPage::browse(File file)
{
    const QString chosen =
        questions().openFile(LoadStringFromID(119), QDir::homePath(), QStringLiteral("Crt File(*.crt*)"));
    // A cancelled dialog gives an empty name, and the earlier choice stays.
    if (!chosen.isEmpty())
        choose(file, chosen);
}

void IEEEPage::install(File file)
{
    QByteArray text;
    const int verdict = readFile(paths[size_t(file)]->text(), &text);
    // Without a file to send or a record read from the device, the click does nothing and shows no
    // message.
    if (verdict < 0 || !m_ieee.loaded())
        return;
    if (verdict > 0) {
        NetPageKit::refuse(questions(), verdict, 1631);
        return;
    }
    QByteArray& r = m_ieee.block();
    // Padding with NULs to the full area keeps the block's length and wipes what remains of a
    // longer text before it.
    r.replace(IeeeRecord::Text.offset, TextArea, text.leftJustified(TextArea, '\0'));
    // Orders count from 1 because 0 means no order: the first file gives 1, the third 3.
    RecordBytes::write(r, IeeeRecord::InstallOrder, quint32(file) + 1);
    if (m_host)
        m_host->requestSave();
}

void IEEEPage::remove(File file)
{
    // The order goes into the block as read, so there has to be one. It uses the same numbering as
    // an install but carries no text; with no host it waits in the block for a save.
    if (!m_ieee.loaded())
        return;
    RecordBytes::write(m_ieee.block(), IeeeRecord::DeleteOrder, quint32(file) + 1);
    if (m_host)
        m_host->requestSave();
}
