/*
 * Builds the about dialog's labels inside the shared frame from buildDialogFrame and sets their
 * texts in retranslateUi. The constructor only creates and lays out widgets; retranslateUi writes
 * every text and runs again from changeEvent on a language change, so a new text must be set there
 * to follow the language.
 */
#include "AboutDialog.h"

#include "DataFolders.h"
#include "Endpoints.h"
#include "ProgramFont.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Gives each label its object name and the program's sans font at pointSize.
QLabel *makeLabel(QWidget *parent, const QString &name, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(ProgramFont::sans(pointSize));
    return label;
}
} // namespace

QString AboutDialog::usageReportsSentence()
{
    // The same test hides the site and feedback rows in the constructor.
    if (!Endpoints::hasMakerSite())
        return tr("使用统计：此版本不向任何服务器发送使用统计。");
    return tr("匿名使用统计：开启时只向官方网站发送所用功能的名称（如打开的页面、列表中网站的名称），"
              "不含您自己添加的网址及任何个人或设备信息，可在“设置”中关闭。");
}

AboutDialog::AboutDialog(QWidget *parent)
    : FramelessDialog(parent)
{
    // The frame supplies the outer layout and the close bar; its close button just closes the
    // dialog.
    const DialogFrame frame = buildDialogFrame(u"AboutDialog"_s, tr("关于"), 188);
    QVBoxLayout *verticalLayout = frame.layout;
    widget_ = frame.closeBar.widget;
    close_ = frame.closeBar.close;
    connect(close_, &QToolButton::clicked, this, &QWidget::close);

    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    auto *label_2 = new QLabel(this);
    label_2->setObjectName(u"label_2"_s);
    // From the resources folder, not the working directory: a login item or a menu starts the
    // program elsewhere.
    label_2->setPixmap(QPixmap(DataFolders::resourcesDirectory() + u"logo_bar.png"_s));
    verticalLayout_2->addWidget(label_2);
    slogan_ = makeLabel(this, u"label_3"_s, 18);
    verticalLayout_2->addWidget(slogan_);

    auto *verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(u"verticalLayout_3"_s);
    version = makeLabel(this, u"version"_s, 11);
    copyright_ = makeLabel(this, u"label_4"_s, 11);
    site_ = makeLabel(this, u"label_5"_s, 11);
    feedback_ = makeLabel(this, u"label_6"_s, 11);
    verticalLayout_3->addWidget(version);
    verticalLayout_3->addWidget(copyright_);
    verticalLayout_3->addWidget(site_);
    verticalLayout_3->addWidget(feedback_);
    // A build without a maker's site has no site to name.
    site_->setVisible(Endpoints::hasMakerSite());
    feedback_->setVisible(Endpoints::hasMakerSite());
    usageReports_ = makeLabel(this, u"usageReports_"_s, 11);
    usageReports_->setWordWrap(true);
    verticalLayout_3->addWidget(usageReports_);
    thanks_ = makeLabel(this, u"label_7"_s, 11);
    // Rich text with external links opening, so the link in the thanks line opens outside the
    // dialog.
    thanks_->setTextFormat(Qt::RichText);
    thanks_->setOpenExternalLinks(true);
    verticalLayout_3->addWidget(thanks_);
    verticalLayout_2->addLayout(verticalLayout_3);
    verticalLayout_2->addStretch();
    verticalLayout->addLayout(verticalLayout_2);
    // Called only after every label exists, since it writes to each of them.
    retranslateUi();
}

void AboutDialog::retranslateUi()
{
    setWindowTitle(tr("关于"));
    slogan_->setText(tr("让你的电脑更快一些！"));
    // Shows whatever version was set on QCoreApplication; empty if none was.
    version->setText(tr("Quorvik桌面助手 %1").arg(QCoreApplication::applicationVersion()));
    copyright_->setText(tr("Copyright © 2026 Quorvik 软件工作室 版权所有"));
    // Only the host of the site's address is shown; the row is hidden when the build has no site.
    site_->setText(tr("官方网站：%1").arg(QUrl(Endpoints::makerSite()).host()));
    feedback_->setText(tr("意见反馈：欢迎在官方网站的留言板告诉我们"));
    usageReports_->setText(usageReportsSentence());
    thanks_->setText(tr("本软件基于优秀的开源软件<a href=\"https://www.qt.io/\">Qt</a>开发，由衷感谢!"));
}

void AboutDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}
