/*
 * Builds the panel as a vertical layout of two rows: the action row (size label, tool buttons,
 * undo/redo and the action buttons) and the options row (line sizes and colours), which stays
 * hidden until a drawing tool is chosen. Each button only re-emits its click as a signal, except
 * the tool buttons, which go through setTool. setTool alone keeps the tool buttons' check marks,
 * the options row's visibility and m_tool in step, and emits resized and toolChanged. Tooltips are
 * set in retranslateUi after both rows exist, and again on every language change. positionFor is a
 * pure placement rule the overlay calls with its own rectangles.
 */
#include "CaptureToolbar.h"

#include "Annotation.h"
#include "SelectionGeometry.h"
#include "TextRecognitionService.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// One drawing tool: kind doubles as the tool button's id in m_tools, so m_tool holds an
// Annotation::Kind whenever it is not kNoTool.
struct ToolInfo
{
    Annotation::Kind kind;
    QString name;
    // The digit shown is kind + 1, filled in by retranslateUi.
    const char *tip; // %1: the digit key that picks the tool
};

// Built once, on the first call; name gives both the button's object name (name + '_') and its
// icon path (":/icon/capture_" + name).
const QList<ToolInfo> &tools()
{
    static const QList<ToolInfo> list = {
        {Annotation::Rectangle, u"rectangle"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "矩形 (%1)")},
        {Annotation::Ellipse, u"ellipse"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "椭圆 (%1)")},
        {Annotation::Arrow, u"arrow"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "箭头 (%1)")},
        {Annotation::Pen, u"pen"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "画笔 (%1)")},
        {Annotation::Highlighter, u"highlighter"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "荧光笔 (%1)")},
        {Annotation::Text, u"text"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "文字 (%1)")},
        {Annotation::Mosaic, u"mosaic"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "马赛克 (%1)")},
        {Annotation::Marker, u"marker"_s, QT_TRANSLATE_NOOP("CaptureToolbar", "序号 (%1)")},
    };
    return list;
}

// Indexed by the size button's id (0 to kSizeCount - 1); a static_assert in buildOptionsRow keeps
// the count equal to Annotation::kSizeCount.
const char *const kSizeTips[] = {
    QT_TRANSLATE_NOOP("CaptureToolbar", "细"),
    QT_TRANSLATE_NOOP("CaptureToolbar", "中"),
    QT_TRANSLATE_NOOP("CaptureToolbar", "粗"),
};

// Indexed by the colour button's id, in the same order as palette(); their sizes are compared by a
// Q_ASSERT, in debug builds only.
const char *const kColorTips[] = {
    QT_TRANSLATE_NOOP("CaptureToolbar", "红色"), QT_TRANSLATE_NOOP("CaptureToolbar", "橙色"),
    QT_TRANSLATE_NOOP("CaptureToolbar", "黄色"), QT_TRANSLATE_NOOP("CaptureToolbar", "绿色"),
    QT_TRANSLATE_NOOP("CaptureToolbar", "蓝色"), QT_TRANSLATE_NOOP("CaptureToolbar", "黑色"),
    QT_TRANSLATE_NOOP("CaptureToolbar", "白色"),
};

// Icons drawn at twice their size so they stay sharp at a device pixel ratio of 2.
QIcon swatchIcon(const QColor &color)
{
    // 32 device pixels at ratio 2 make a 16 by 16 logical icon, the icon size the colour buttons
    // are given.
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.setBrush(color);
    // The 1-wide pen is centred on the edge at 1.5, so its stroke covers logical 1 to 2, whole
    // device pixels 2 to 4, and stays crisp.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    return QIcon(pixmap);
}

QIcon dotIcon(qreal diameter)
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 70, 110));
    // Centred in the 16-unit icon; buildOptionsRow passes diameters 3, 6 and 9 for thin, medium
    // and thick.
    painter.drawEllipse(QPointF(8, 8), diameter / 2, diameter / 2);
    return QIcon(pixmap);
}

} // namespace

CaptureToolbar::CaptureToolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"toolbar_"_s);
    // Only a starting place: the fixed-size layout resizes the widget to its contents, and the
    // overlay moves it with positionFor.
    setGeometry(80, 70, 162, 26);
    // Keeps the arrow over the buttons while the overlay shows the cross.
    setCursor(Qt::ArrowCursor);
    // Without this a plain QWidget subclass does not paint the style sheet's background and
    // border.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        u"QWidget{background-color: rgba(222, 238, 255, 255);border: 1px solid rgb(78,153,210);}\n"
        u"QToolButton{background-color: rgba(209, 226, 242, 0);border:0px;}QToolButton:hover{background-color: "
        u"rgba(165, 225, 253, 255);border:0px;}QToolButton:pressed{background-color: rgba(165, 225, 253, "
        u"255);border:0px;}QToolButton:checked{background-color: rgba(165, 225, 253, 255);border:0px;}\n"
        u"QLabel{border:0px;}"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The widget's size follows the layout's size hint, so showing or hiding the options row grows
    // or shrinks the panel.
    column->setSizeConstraint(QLayout::SetFixedSize);
    buildActionRow();
    buildOptionsRow();
    // Must come after both rows are built: it sets tooltips on every button they create.
    retranslateUi();
}

void CaptureToolbar::retranslateUi()
{
    for (const ToolInfo &t : tools())
        m_tools->button(t.kind)->setToolTip(tr(t.tip).arg(t.kind + 1));
    undo_->setToolTip(tr("撤销 (%1)").arg(u"Ctrl+Z"_s));
    redo_->setToolTip(tr("重做 (%1)").arg(u"Ctrl+Y"_s));
    // Where this build has no text recognition the button stays and says so.
    ocr_->setToolTip(TextRecognitionService::instance().isAvailable() ? tr("文字识别 (%1)").arg(u"Ctrl+T"_s)
                                                                      : tr("文字识别：此版本不含此功能"));
    pin_->setToolTip(tr("贴到屏幕 (%1)").arg(u"Ctrl+P"_s));
    copy_->setToolTip(tr("复制到剪切板 (%1)").arg(u"Ctrl+C"_s));
    save_->setToolTip(tr("保存文件 (%1)").arg(u"Ctrl+S"_s));
    share_->setToolTip(tr("分享到微博"));
    close_->setToolTip(tr("关闭截图 (%1)").arg(u"Esc"_s));
    for (QAbstractButton *button : m_sizes->buttons())
        button->setToolTip(tr(kSizeTips[m_sizes->id(button)]));
    for (QAbstractButton *button : m_colors->buttons())
        button->setToolTip(tr(kColorTips[m_colors->id(button)]));
}

void CaptureToolbar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void CaptureToolbar::buildActionRow()
{
    auto *row = new QHBoxLayout;
    row->setObjectName(u"horizontalLayout"_s);
    row->setContentsMargins(5, 1, 1, 1);
    row->setSpacing(1);
    // layout() is the column made in the constructor, so this row lands above the options row
    // added later.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);

    size_ = new QLabel(this);
    size_->setObjectName(u"size_"_s);
    QFont font = size_->font();
    font.setPointSize(9);
    size_->setFont(font);
    QPalette palette = size_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    size_->setPalette(palette);
    size_->setStyleSheet(u"QLabel{border:0px;color: rgb(0, 0, 255);}"_s);
    // Placeholder until the overlay calls setSizeText.
    size_->setText(u"1024 X 1024"_s);
    // Room for the largest size, so the panel does not jump while the selection changes.
    size_->setMinimumWidth(size_->fontMetrics().horizontalAdvance(u"99999×99999"_s) + 4);
    row->addWidget(size_);

    m_tools = new QButtonGroup(this);
    // Not exclusive: an exclusive group never lets its checked button be unchecked, and a second
    // click must put the tool away; setTool does the exclusion itself.
    m_tools->setExclusive(false);
    for (const ToolInfo &t : tools()) {
        // The digit keys pick the tools in their order.
        QToolButton *button = makeToolButton(this, t.name + u'_', QIcon(u":/icon/capture_"_s + t.name), QSize(16, 16));
        button->setCheckable(true);
        // The id is the kind; setTool and annotationAt rely on this.
        m_tools->addButton(button, t.kind);
        row->addWidget(button);
    }
    // The button's own toggle is overridden at once by setTool, which sets every check mark from
    // the chosen tool.
    connect(m_tools, &QButtonGroup::idClicked, this, &CaptureToolbar::onToolClicked);
    row->addSpacing(6);

    undo_ = makeToolButton(this, u"undo_"_s, QIcon(u":/icon/capture_undo"_s), QSize(16, 16));
    redo_ = makeToolButton(this, u"redo_"_s, QIcon(u":/icon/capture_redo"_s), QSize(16, 16));
    ocr_ = makeToolButton(this, u"ocr_"_s, QIcon(u":/icon/capture_ocr"_s), QSize(16, 16));
    pin_ = makeToolButton(this, u"pin_"_s, QIcon(u":/icon/capture_pin"_s), QSize(16, 16));
    copy_ = makeToolButton(this, u"copy_"_s, QIcon(u":/icon/icon_copy"_s), QSize(20, 17));
    save_ = makeToolButton(this, u"save_"_s, QIcon(u":/icon/icon_save"_s), QSize(15, 17));
    share_ = makeToolButton(this, u"share_"_s, QIcon(u":/icon/icon_mini_weibo"_s), QSize(24, 24));
    close_ = makeToolButton(this, u"close_"_s, QIcon(u":/icon/screencut_close"_s), QSize(16, 16));
    row->addWidget(undo_);
    row->addWidget(redo_);
    row->addSpacing(6);
    for (QToolButton *button : {ocr_, pin_, copy_, save_, share_, close_})
        row->addWidget(button);
    // Nothing offers the share button; it stays hidden.
    share_->hide();
    // Both start disabled until the overlay reports its drawing history.
    setHistory(false, false);

    connect(undo_, &QToolButton::clicked, this, &CaptureToolbar::undoClicked);
    connect(redo_, &QToolButton::clicked, this, &CaptureToolbar::redoClicked);
    connect(ocr_, &QToolButton::clicked, this, &CaptureToolbar::textClicked);
    // Only to catch the pointer entering the button; see eventFilter.
    ocr_->installEventFilter(this);
    connect(pin_, &QToolButton::clicked, this, &CaptureToolbar::pinClicked);
    connect(copy_, &QToolButton::clicked, this, &CaptureToolbar::copyClicked);
    connect(save_, &QToolButton::clicked, this, &CaptureToolbar::saveClicked);
    connect(share_, &QToolButton::clicked, this, &CaptureToolbar::shareClicked);
    connect(close_, &QToolButton::clicked, this, &CaptureToolbar::closeClicked);
}

void CaptureToolbar::buildOptionsRow()
{
    options_ = new QWidget(this);
    options_->setObjectName(u"options_"_s);
    auto *row = new QHBoxLayout(options_);
    row->setContentsMargins(5, 1, 1, 1);
    row->setSpacing(1);

    m_sizes = new QButtonGroup(this);
    static_assert(int(std::size(kSizeTips)) == Annotation::kSizeCount);
    for (int i = 0; i < Annotation::kSizeCount; ++i) {
        // Diameters 3, 6 and 9 for ids 0, 1 and 2.
        QToolButton *button = makeToolButton(options_, u"size%1_"_s.arg(i), dotIcon(3 + 3 * i), QSize(16, 16));
        button->setCheckable(true);
        m_sizes->addButton(button, i);
        row->addWidget(button);
    }
    // Medium to start; the group is exclusive by default, so one size stays checked from here on.
    m_sizes->button(1)->setChecked(true);
    row->addSpacing(8);

    m_colors = new QButtonGroup(this);
    const QList<QColor> colors = palette();
    Q_ASSERT(colors.size() == qsizetype(std::size(kColorTips)));
    for (int i = 0; i < colors.size(); ++i) {
        QToolButton *button = makeToolButton(options_, u"color%1_"_s.arg(i), swatchIcon(colors.at(i)), QSize(16, 16));
        button->setCheckable(true);
        m_colors->addButton(button, i);
        row->addWidget(button);
    }
    // The first colour, as palette() promises.
    m_colors->button(0)->setChecked(true);
    row->addStretch();
    static_cast<QVBoxLayout *>(layout())->addWidget(options_);
    // Shown by setTool when a tool is chosen.
    options_->hide();
}

QToolButton *CaptureToolbar::makeToolButton(QWidget *parent, const QString &objectName, const QIcon &icon,
                                            const QSize &iconSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    // The overlay keeps the keyboard for Escape, the arrow keys and undo.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QList<QColor> CaptureToolbar::palette()
{
    // Same order as kColorTips, red first.
    return {QColor(230, 30, 30),  QColor(255, 140, 0), QColor(255, 220, 0),  QColor(30, 170, 70),
            QColor(20, 110, 230), QColor(0, 0, 0),     QColor(255, 255, 255)};
}

int CaptureToolbar::tool() const
{
    return m_tool;
}

void CaptureToolbar::setTool(int tool)
{
    // An id no button has becomes kNoTool, so any unknown value puts the tool away.
    if (!m_tools->button(tool))
        tool = kNoTool;
    for (QAbstractButton *button : m_tools->buttons())
        button->setChecked(m_tools->id(button) == tool);
    const bool changed = tool != m_tool;
    m_tool = tool;
    // Only on a real change of visibility: activate() applies the new size at once, so a handler
    // of resized reads the final size and can place the panel again.
    if (options_->isVisible() != (tool != kNoTool)) {
        options_->setVisible(tool != kNoTool);
        layout()->activate();
        emit resized();
    }
    if (changed)
        emit toolChanged(tool);
}

bool CaptureToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on to the base class, which returns false, so the button still gets its
    // Enter (hover look).
    if (watched == ocr_ && event->type() == QEvent::Enter)
        emit textPointedAt();
    return QWidget::eventFilter(watched, event);
}

void CaptureToolbar::onToolClicked(int id)
{
    // A second click on the chosen tool puts it away again.
    setTool(id == m_tool ? kNoTool : id);
}

QColor CaptureToolbar::color() const
{
    // checkedId is -1 with nothing checked; value() then falls back to the first colour.
    return palette().value(m_colors->checkedId(), palette().first());
}

int CaptureToolbar::lineSize() const
{
    // Turns a -1 from an empty group into 0, thin.
    return qMax(0, m_sizes->checkedId());
}

Annotation CaptureToolbar::annotationAt(const QPointF &point) const
{
    Annotation a;
    a.kind = Annotation::Kind(m_tool);
    a.color = color();
    a.size = lineSize();
    // Starts from the single press point; later points are added by whoever drags it.
    a.points = {point};
    return a;
}

void CaptureToolbar::setSizeText(const QString &text)
{
    size_->setText(text);
}

void CaptureToolbar::setHistory(bool canUndo, bool canRedo)
{
    undo_->setEnabled(canUndo);
    redo_->setEnabled(canRedo);
}

// Example: on a screen whose right edge is 1919, a selection with left 1850 and a 162-wide toolbar
// gives a bar right of 2011, moved right to 1919, so its left becomes 1758.
QPoint CaptureToolbar::positionFor(const QRect &selection, const QSize &toolbar, const QRect &screen)
{
    // The handles stick out of the selection by half their size, and take presses a pixel beyond:
    // the toolbar keeps clear of them so none sits under its buttons.
    const int gap = SelectionGeometry::kHandleSize / 2 + 2;
    QRect bar(QPoint(selection.left(), 0), toolbar);
    // Below needs the toolbar's height plus the gap between the selection's bottom and the
    // screen's bottom.
    if (screen.bottom() - selection.bottom() >= toolbar.height() + gap)
        bar.moveTop(selection.bottom() + 1 + gap);
    else if (selection.top() - screen.top() >= toolbar.height() + gap - 1)
        bar.moveBottom(selection.top() - gap);
    else {
        // Neither fits: the bar's bottom sits gap - 1 pixels above the selection's bottom edge.
        bar.moveBottom(selection.bottom() - gap + 1);
        // Inside a selection narrower than the toolbar the buttons would hide the picture.
        if (selection.width() < toolbar.width())
            bar.moveLeft(selection.right());
    }
    // A selection at the right edge must not push the buttons off the screen.
    if (bar.right() > screen.right())
        bar.moveRight(screen.right());
    // Checked after the right edge, so a toolbar wider than the screen keeps its left end visible.
    if (bar.left() < screen.left())
        bar.moveLeft(screen.left());
    return bar.topLeft();
}
