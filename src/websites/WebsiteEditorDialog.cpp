/*
 * Sets up the shared editor dialog for a website: a name of at most 10 characters, an address
 * example, two captioned rows, and a confirm button kept in step with the fields.
 */
#include "WebsiteEditorDialog.h"

#include "Endpoints.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

WebsiteEditorDialog::WebsiteEditorDialog(QWidget *parent)
    : EditorDialog(parent, u"WebsiteEditorDialog"_s, tr("编辑网站"))
{
    name_->setMaxLength(10);
    name_->setPlaceholderText(tr("如：Quorvik软件"));
    // The maker's home page as the example, or a well-known page when the build names none.
    url_->setPlaceholderText(
        tr("如：%1").arg(Endpoints::hasMakerSite() ? Endpoints::makerSite() : Endpoints::searchEngine()));
    addRows(makeCaption(tr("网站名称:"), u"nameLabel"_s), makeCaption(tr("网站地址:"), u"urlLabel"_s));

    connect(confirm_, &QPushButton::clicked, this, &WebsiteEditorDialog::onConfirm);
    connect(name_, &QLineEdit::textEdited, this, &WebsiteEditorDialog::onTextEdited);
    connect(url_, &QLineEdit::textEdited, this, &WebsiteEditorDialog::onTextEdited);
    // Run once after the connections so that the button matches the fields as they start.
    updateConfirm();
    name_->setFocus();
}

QString WebsiteEditorDialog::url() const
{
    return url_->text();
}

void WebsiteEditorDialog::setUrl(const QString &url)
{
    url_->setText(url);
    // setText does not emit textEdited, so a prefilled address needs this call to update the
    // button.
    updateConfirm();
}

void WebsiteEditorDialog::onConfirm()
{
    // Only closes the dialog as accepted; the caller reads the fields afterwards.
    accept();
}

void WebsiteEditorDialog::onTextEdited(const QString &)
{
    updateConfirm();
}
