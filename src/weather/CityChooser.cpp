#include "CityChooser.h"

#include "AnchoredPopups.h"

#include "CodeTable.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const char *const Automatic = QT_TRANSLATE_NOOP("CityChooser", "自动定位");
// What the completer matches, beside the shown text.
constexpr int KeyRole = Qt::UserRole;

struct ChoiceTable
{
    QStringList texts;
    // Every name of the choice and its pinyin, for the completer.
    QStringList keys;
    // By case-folded text.
    QHash<QString, QString> areaIdOfText;
    QHash<QString, QString> textOfAreaId;
};

QString automaticText()
{
    return QCoreApplication::translate("CityChooser", Automatic);
}

// The choices in one column of the city table (cityNameColumn's numbers).
ChoiceTable makeChoiceTable(int column)
{
    ChoiceTable t;
    QHash<QString, int> uses;
    for (const CityRow &row : cityRows())
        ++uses[cityNameIn(row, column)];
    t.texts.append(automaticText());
    t.keys.append(automaticText() + u'\n' + QString::fromUtf8(Automatic));
    t.areaIdOfText.insert(automaticText().toCaseFolded(), QString());
    for (const CityRow &row : cityRows()) {
        const QString name = cityNameIn(row, column);
        //: A city whose name the table holds more than once, with its province.
        const QString text = uses.value(name) > 1 ? QCoreApplication::translate("CityChooser", "%1（%2）")
                                                        .arg(name, provinceDisplayName(provinceOfAreaId(row.areaId)))
                                                  : name;
        t.texts.append(text);
        // Typed in any script, or as pinyin with or without the apostrophe.
        QString pinyin = row.english.toCaseFolded();
        pinyin.remove(u'\'').remove(u' ');
        t.keys.append(QStringList{text, row.name, row.traditional, row.english, pinyin}.join(u'\n'));
        t.areaIdOfText.insert(text.toCaseFolded(), row.areaId);
        t.textOfAreaId.insert(row.areaId, text);
    }
    return t;
}

// The choices of the interface language, made again when the language has changed.
const ChoiceTable &choiceTable()
{
    static ChoiceTable table;
    static QString madeFor;
    const QString language = QString::number(cityNameColumn()) + automaticText()
        + QCoreApplication::translate("CityChooser", "%1（%2）")
        + provinceDisplayName(provinceOfAreaId(u"101010100"_s));
    if (madeFor != language) {
        table = makeChoiceTable(cityNameColumn());
        madeFor = language;
    }
    return table;
}

// Case-folded names of every script that name one city only -> its area id.
const QHash<QString, QString> &uniqueNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> ids;
        QHash<QString, int> uses;
        for (const CityRow &row : cityRows()) {
            for (const QString &name :
                 QSet<QString>{row.name.toCaseFolded(), row.traditional.toCaseFolded(), row.english.toCaseFolded()}) {
                ++uses[name];
                ids.insert(name, row.areaId);
            }
        }
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (it.value() > 1)
                ids.remove(it.key());
        }
        return ids;
    }();
    return names;
}

// Shows and inserts the choice's text while matching its key.
class CityCompleter : public QCompleter
{
public:
    using QCompleter::QCompleter;
    QString pathFromIndex(const QModelIndex &index) const override { return index.data(Qt::DisplayRole).toString(); }
};

} // namespace

CityChooser::CityChooser(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(u"cityChooser_"_s);
    auto *completer = new CityCompleter(this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionRole(KeyRole);
    completer->setMaxVisibleItems(10);
    setCompleter(completer);
    AnchoredPopups::follow(completer->popup(), this);
    setAreaId(QString());
    retranslateUi();
}

void CityChooser::retranslateUi()
{
    setPlaceholderText(tr("输入城市名"));
    const ChoiceTable &table = choiceTable();
    auto *model = new QStandardItemModel(completer());
    for (qsizetype i = 0; i < table.texts.size(); ++i) {
        auto *item = new QStandardItem(table.texts.at(i));
        item->setData(table.keys.at(i), KeyRole);
        model->appendRow(item);
    }
    // The completer deletes the model it had, its child as this one is.
    completer()->setModel(model);
    // A chosen city is named again in the new language; a text being typed stays as it is.
    QString id;
    if (!m_shownText.isNull() && text() == m_shownText)
        setAreaId(m_shownAreaId);
    else if (areaId(&id))
        setAreaId(id);
}

void CityChooser::setAreaId(const QString &areaId)
{
    setText(textOfAreaId(areaId));
    m_shownAreaId = areaId;
    m_shownText = text();
}

void CityChooser::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QLineEdit::changeEvent(event);
}

const QStringList &CityChooser::choices()
{
    return choiceTable().texts;
}

QString CityChooser::textOfAreaId(const QString &areaId)
{
    return choiceTable().textOfAreaId.value(areaId, automaticText());
}

bool CityChooser::areaIdOfText(const QString &text, QString *areaId)
{
    const QString key = text.toCaseFolded();
    if (key == QString::fromUtf8(Automatic)) {
        *areaId = QString();
        return true;
    }
    // The interface language's choices first, then a name of another script that names one city
    // only (a Traditional name typed in a Simplified interface).
    const ChoiceTable &table = choiceTable();
    auto it = table.areaIdOfText.constFind(key);
    if (it == table.areaIdOfText.constEnd()) {
        it = uniqueNames().constFind(key);
        if (it == uniqueNames().constEnd())
            return false;
    }
    *areaId = it.value();
    return true;
}

CityDialog::CityDialog(const QString &areaId, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"CityDialog"_s);
    setWindowTitle(tr("选择天气城市"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("天气城市（自动定位或输入城市名）："), this));
    m_chooser = new CityChooser(this);
    m_chooser->setAreaId(areaId);
    m_chooser->selectAll();
    layout->addWidget(m_chooser);
    m_hint = new QLabel(this);
    m_hint->setObjectName(u"hint_"_s);
    m_hint->setStyleSheet(u"color: rgb(200, 40, 40);"_s);
    layout->addWidget(m_hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CityDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CityDialog::reject);
    setMinimumWidth(320);
}

void CityDialog::accept()
{
    if (!m_chooser->areaId(&m_areaId)) {
        m_hint->setText(tr("请从列表中选择城市"));
        return;
    }
    QDialog::accept();
}
