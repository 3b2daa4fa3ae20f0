/*
 * The constructor creates the four child widgets, CreateWidget names, sizes and arranges them, and
 * the button slots turn a click into one doneRequest. The frame, Dialog_Base, listens for that
 * signal, keeps the result object when the code is ResultAccepted, and closes. The typed password
 * is not checked here, so an empty field is handed back like any other text.
 */
#include "CheckCurrentPassword.h"

#include "CXmlLanguage.h"
#include "TextResult.h"
#include "Widget_Check_Password.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CheckCurrentPassword::CheckCurrentPassword(QWidget* parent)
    : Widget_DialogBase(parent)
    , m_label(new QLabel(this))
    , m_lineEdit(new QLineEdit(this))
    , m_pBtnOK(new QPushButton(this))
    , m_pBtnCancel(new QPushButton(this))
{
    // Lays out the widgets made in the initialiser list, which therefore have to exist by now.
    CreateWidget();
    m_label->setText("Please enter your current password");
    m_pBtnCancel->setText(LoadStringFromID(1496));
    m_pBtnOK->setText(LoadStringFromID(1495));
    // Shares the length limit of Widget_Check_Password, so this field and that class cannot drift
    // apart.
    m_lineEdit->setMaxLength(Widget_Check_Password::MaxPasswordLength);
    m_lineEdit->setEchoMode(QLineEdit::Password);
    connect(m_pBtnOK, &QPushButton::clicked, this, &CheckCurrentPassword::OnBtnOkClicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CheckCurrentPassword::OnBtnCancelClicked);
}

CheckCurrentPassword::~CheckCurrentPassword() = default;

void CheckCurrentPassword::CreateWidget()
{
    if (objectName().isEmpty())
        setObjectName("CheckCurrentPassword");
    // Dialog_Base reads the content's size when it wraps it and adds the title bar's height for
    // its own.
    resize(614, 179);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    auto* rows = new QVBoxLayout;
    rows->setObjectName("verticalLayout");

    auto* inputRow = new QHBoxLayout;
    inputRow->setObjectName("horizontalLayout");
    inputRow->setSpacing(5);
    inputRow->setContentsMargins(5, 5, 5, 5);
    m_label->setObjectName("label");
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label->setMinimumSize(300, 25);
    m_lineEdit->setObjectName("lineEdit");
    m_lineEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_lineEdit->setMinimumSize(200, 25);
    inputRow->addWidget(m_label);
    inputRow->addWidget(m_lineEdit);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName("horizontalLayout_2");
    buttonRow->setContentsMargins(20, 20, 15, 20);
    // The expanding spacer pushes both buttons to the right edge.
    buttonRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QPushButton* b : {m_pBtnOK, m_pBtnCancel}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setMinimumSize(100, 25);
        buttonRow->addWidget(b);
    }
    m_pBtnOK->setObjectName("m_pBtnOK");
    m_pBtnCancel->setObjectName("m_pBtnCancel");

    rows->addLayout(inputRow);
    rows->addLayout(buttonRow);
    outer->addLayout(rows);
}

void CheckCurrentPassword::OnBtnOkClicked()
{
    // The TextResult has no parent, so whoever receives the signal becomes responsible for
    // deleting it.
    emit doneRequest(ResultAccepted, new TextResult(m_lineEdit->text()));
}

void CheckCurrentPassword::OnBtnCancelClicked()
{
    emit doneRequest(ResultCancel, nullptr);
}
