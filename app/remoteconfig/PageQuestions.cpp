/*
 * Deletes the form unshown and answers code -1 with nothing handed over.
 */
#include "PageQuestions.h"

#include <QWidget>

PageQuestions::FormAnswer PageQuestions::showForm(QWidget* form, const QString& title)
{
    Q_UNUSED(title);
    delete form;
    return {};
}
