/*
 * Asks for one name and returns it as text. ask builds the form, runs it in a Dialog_Base frame
 * and unpacks the TextResult that yes sent through doneRequest. Enter and the Yes button share
 * yes, so both meet the same blank check, while cancel sends no result.
 */
#include "Widget_Device_Group_Input.h"

#include "ui_Widget_Device_Group_Input.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <TextResult.h>

#include <QKeyEvent>
#include <QToolTip>

Widget_Device_Group_Input::Widget_Device_Group_Input(const QString& name, QWidget* parent)
    : Widget_DialogBase(parent)
    , m_ui(std::make_unique<Ui_Widget_Device_Group_Input>())
{
    m_ui->setupUi(this);
    m_ui->InputLineEdit->setText(name);
    m_ui->InputLineEdit->setObjectName(QStringLiteral("lineedit"));
    m_ui->YesBtn->setObjectName(QStringLiteral("pushbutton"));
    m_ui->CancelBtn->setObjectName(QStringLiteral("pushbutton"));
    connect(m_ui->YesBtn, &QPushButton::clicked, this, &Widget_Device_Group_Input::yes);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &Widget_Device_Group_Input::cancel);
    m_ui->Namelabel->setText(LoadStringFromID(976));
    m_ui->YesBtn->setText(LoadStringFromID(1498));
    m_ui->CancelBtn->setText(LoadStringFromID(1496));
}

// The header only declares the form class, so the destructor that deletes it has to be defined
// here.
Widget_Device_Group_Input::~Widget_Device_Group_Input() = default;

void Widget_Device_Group_Input::setDefaultFouce()
{
    m_ui->InputLineEdit->setFocus();
}

void Widget_Device_Group_Input::yes()
{
    // A name of nothing but blanks would be a blank row in every tree: it is
    // refused at the field, as the other dialogs refuse empty names. The
    // text goes on as typed otherwise.
    const QString name = m_ui->InputLineEdit->text();
    if (name.trimmed().isEmpty()) {
        m_ui->InputLineEdit->setFocus();
        QToolTip::showText(m_ui->InputLineEdit->mapToGlobal(QPoint(0, 0)), LoadStringFromID(4310),
                           m_ui->InputLineEdit);
        return;
    }
    emit doneRequest(ResultAccepted, new TextResult(name));
}

void Widget_Device_Group_Input::cancel()
{
    emit doneRequest(ResultCancel, nullptr);
}

void Widget_Device_Group_Input::keyPressEvent(QKeyEvent* event)
{
    // Enter ends here and does not reach the base class; with a blank name the dialog simply stays
    // open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        yes();
        return;
    }
    Widget_DialogBase::keyPressEvent(event);
}

// name changes only when true is returned. After a cancel or a result of another type it keeps the
// value it came with.
bool Widget_Device_Group_Input::ask(const QString& title, QString& name)
{
    auto* content = new Widget_Device_Group_Input(name);
    Dialog_Base frame(content, title);
    frame.raise();
    frame.activateWindow();
    content->setDefaultFouce();
    if (frame.exec() != ResultAccepted)
        return false;
    std::unique_ptr<QObject> result(frame.m_pResult);
    // The unique_ptr is the owner from here on. Clearing the frame's pointer keeps the frame from
    // holding an object that is freed when ask returns.
    frame.m_pResult = nullptr;
    auto* text = qobject_cast<TextResult*>(result.get());
    if (!text)
        return false;
    name = text->text();
    return true;
}
