/*
 * Loads the stored settings into the form's widgets once and from then on only answers with what
 * the widgets hold. The constructor sets up the form, then init() fetches m_settings and fills the
 * boxes, then InitText() labels them; that order matters, because InitText() reads m_settings. The
 * getters read the widgets and setDefault() changes them, and neither writes a setting, so an edit
 * is lost unless the caller stores it.
 */
#include "Widget_Config_General.h"

#include "ui_Widget_Config_General.h"

#include <CXmlLanguage.h>
#include <LanguageFile.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TqItemDelegate.h>

#include <QCoreApplication>

namespace {

// The entry text of each language bit; bits 7 and 10 share one text.
constexpr int kLanguageTexts[] = {1577, 1573, 1598, 1580, 1600, 1601, 1581, 1586, 1579, 1588,
                                  1586, 1835, 1597, 2134, 1587, 1596, 1574, 1585, 1592};

} // namespace

Widget_Config_General::Widget_Config_General(QWidget* parent, const QString& appDir)
    : QWidget(parent)
    , m_ui(new Ui_Widget_Config_General)
{
    m_ui->setupUi(this);
    init(appDir.isEmpty() ? QCoreApplication::applicationDirPath() : appDir);
    InitText();
}

Widget_Config_General::~Widget_Config_General()
{
    // Frees only the struct of pointers; the widgets it names are children of this page and go
    // with QWidget's destructor.
    delete m_ui;
}

QString Widget_Config_General::InitLanguage(int bit)
{
    // The table has 19 texts, for bits 0 to 18. init() asks for bits up to 31, so this check keeps
    // bits 19 to 31 from reading past its end.
    if (bit < 0 || bit >= int(std::size(kLanguageTexts)))
        return LoadStringFromID(0);
    return LoadStringFromID(kLanguageTexts[bit]);
}

void Widget_Config_General::init(const QString& appDir)
{
    m_settings = Model_ServiceLocator::getSettings();
    const unsigned mask = m_settings->languageMask.value();
    const unsigned current = m_settings->languageCurrent.value();

    // The edition's offer, and every language whose file ships beside the
    // program: a settings file that offers nothing still lists English.
    QComboBox* languages = m_ui->languagecomboBox;
    languages->setItemDelegate(new TqItemDelegate(languages));
    languages->setIconSize(QSize(160, 18));
    languages->clear();
    for (int bit = 0; bit < 32; ++bit) {
        const unsigned language = 1u << bit;
        // The entry's data is the language bit itself, not its position, which language() hands
        // back. A mask of 5 lists bits 0 and 2, with data 1 and 4, besides the languages found
        // shipped.
        if ((mask & language) || LanguageFile::shipped(language, appDir, *m_settings))
            languages->addItem(InitLanguage(bit), language);
    }
    // A stored value that is not listed (0 on a fresh install) means
    // English, which the start-up loaded for it.
    int chosen = languages->findData(current);
    if (chosen < 0)
        chosen = languages->findData(1u);
    // English can be missing from the list too, when it is neither in the mask nor shipped; the
    // first entry is chosen then.
    languages->setCurrentIndex(chosen >= 0 ? chosen : 0);

    QComboBox* keeping = m_ui->logKTimecomboBox;
    keeping->setItemDelegate(new TqItemDelegate(keeping));
    keeping->addItems({LoadStringFromID(907), LoadStringFromID(908), LoadStringFromID(909)});
    // The clean-up keeps 7 days for any value it does not know; show that.
    const int kept = m_settings->logKeepingTime.value();
    keeping->setCurrentIndex(kept >= 0 && kept < keeping->count() ? kept : 0);

    m_ui->mEnMultiSound->setChecked(m_settings->enableMultiSound.value());
    m_ui->mAutoOpensound->setChecked(m_settings->autoOpenSound.value());
    // Hidden, yet it still carries the stored value: enableAutoOpensound() reads it back, so
    // storing the page keeps the setting unless setDefault() has cleared it.
    m_ui->mAutoOpensound->hide();
    m_ui->logincheckBox->setChecked(m_settings->autoLogin.value());
    m_ui->statuecheckBox->setChecked(m_settings->liveViewStatus.value());
    m_ui->statuecheckBox->setHidden(m_settings->bool_support_company_VUPO);
    m_ui->autoLivecheckBox->setChecked(m_settings->autoLive.value());
    m_ui->autoLivecheckBox->setVisible(m_settings->bool_support_company_QJ);

    // Connected after the boxes are filled and their entries chosen, so the slots run for later
    // changes and not during the filling.
    connect(languages, &QComboBox::currentTextChanged, this, &Widget_Config_General::Languageboxtip);
    connect(keeping, &QComboBox::currentTextChanged, this, &Widget_Config_General::LogKTimeboxtip);
}

void Widget_Config_General::InitText()
{
    m_ui->languagelabel->setText(LoadStringFromID(900));
    m_ui->viewlabel_2->setText(LoadStringFromID(901));
    m_ui->mEnMultiSound->setText(LoadStringFromID(902));
    m_ui->mAutoOpensound->setText(LoadStringFromID(905));
    m_ui->logincheckBox->setText(LoadStringFromID(903));
    if (m_settings->bool_support_company_VUPO)
        m_ui->statuecheckBox->hide();
    else
        m_ui->statuecheckBox->setText(LoadStringFromID(904));
}

unsigned Widget_Config_General::language() const
{
    // An empty list has no current data, which reads as 0.
    return m_ui->languagecomboBox->currentData().toUInt();
}

int Widget_Config_General::LogKTime() const
{
    return m_ui->logKTimecomboBox->currentIndex();
}

bool Widget_Config_General::enableMultiSound() const { return m_ui->mEnMultiSound->isChecked(); }
bool Widget_Config_General::enableAutoOpensound() const { return m_ui->mAutoOpensound->isChecked(); }
bool Widget_Config_General::autologin() const { return m_ui->logincheckBox->isChecked(); }
bool Widget_Config_General::liveViewStatus() const { return m_ui->statuecheckBox->isChecked(); }
bool Widget_Config_General::autoLiveStatus() const { return m_ui->autoLivecheckBox->isChecked(); }

void Widget_Config_General::setAutologin(bool on)
{
    m_ui->logincheckBox->setChecked(on);
}

void Widget_Config_General::setDefault()
{
    // Entry 0 is the lowest language bit that init() listed.
    m_ui->languagecomboBox->setCurrentIndex(0);
    m_ui->logKTimecomboBox->setCurrentIndex(0);
    m_ui->mEnMultiSound->setChecked(false);
    m_ui->mAutoOpensound->setChecked(false);
    m_ui->logincheckBox->setChecked(false);
    // On by default, except in the edition that hides this box, where it is off.
    m_ui->statuecheckBox->setChecked(!m_settings->bool_support_company_VUPO);
    m_ui->autoLivecheckBox->setChecked(false);
}

void Widget_Config_General::Languageboxtip(const QString& text)
{
    m_ui->languagecomboBox->setToolTip(text);
}

void Widget_Config_General::LogKTimeboxtip(const QString& text)
{
    m_ui->logKTimecomboBox->setToolTip(text);
}
