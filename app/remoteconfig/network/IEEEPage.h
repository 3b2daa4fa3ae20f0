// The IEEE 802.1X page (page index 54, IP cameras other than sub-type 6):
// one IeeeRecord, read with the all-channels request. An install reads the
// chosen file into the record with its order and saves at once through the
// dialog's Save, a delete likewise. Once the device accepted a write, both
// orders go back to 0 and the file text to what the last read brought, so
// that no order is sent twice and a private key does not stay in memory
// after it went out.
#pragma once

#include "IeeeRecord.h"

#include <ChangeControls.h>
#include <RecordPage.h>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class PageHost;

class IEEEPage : public RecordPage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = IeeeRecord::Size;
    static constexpr int TextArea = IeeeRecord::Text.width;
    enum File { CaCertificate = 0, ClientCertificate = 1, PrivateKey = 2 };

    IEEEPage(QWidget* parent, PageHost* host);
    void OnInitDlg() override;

    CheckBox* enable;
    ComboBox* version;
    LineEdit* user;
    LineEdit* password;
    std::array<QLineEdit*, 3> paths{};
    std::array<QPushButton*, 3> browseButtons{};
    std::array<QPushButton*, 3> installButtons{};
    std::array<QPushButton*, 3> deleteButtons{};
    std::array<QLabel*, 3> states{};

    // The path chosen for a file, as the file dialog's OK sets it.
    void choose(File file, const QString& path);
    // The file's text, or why it cannot go: 0 taken, 2156 too long for
    // the record's area; -1 it cannot be read (nothing is said).
    static int readFile(const QString& path, QByteArray* text);

public slots:
    void install(File file);
    void remove(File file);
    void browse(File file);

protected:
    bool offersDefaults() const override { return false; }
    void recordsShown() override;
    void saved(PageResult result) override;

private:
    ParamRecords& m_ieee;
    PageHost* m_host;
    QByteArray m_readText; // the file text area as the last read brought it
};
