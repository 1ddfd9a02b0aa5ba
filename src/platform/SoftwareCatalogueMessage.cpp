/*
 * Serializes a catalogue lookup result to one compact JSON object and parses it back. write stores
 * each program's fields under fixed keys beside the format name, version and catalogueFound. read
 * lets HelperMessage::readObject check size, format and version, and rejects the message if either
 * top-level field has the wrong type or an entry it takes lacks a usable id. Otherwise it copies
 * at most mostPrograms entries, with every text cut to the CatalogueText lengths.
 */
#include "SoftwareCatalogueMessage.h"

#include "HelperMessage.h"
#include "SoftwareCatalogueText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace CatalogueMessage {

namespace {

const auto kFormat = u"qpa-catalogue"_s;

// A picture file of the catalogue: an absolute path of printable characters, nothing else.
QString iconPath(const QString &path)
{
    // A path over 1024 characters or a relative one such as "icons/a.png" yields an empty
    // iconFile, the same as a program without a picture file.
    if (path.size() > 1024 || !QDir::isAbsolutePath(path))
        return {};
    for (const QChar c : path) {
        // Any control character below space, or DEL, drops the whole path; one holding a newline,
        // for example.
        if (c.unicode() < 0x20 || c == u'\x7f')
            return {};
    }
    return path;
}

} // namespace

QByteArray write(const SoftwareCatalogue::Result &result)
{
    QJsonArray programs;
    for (const CatalogueProgram &program : result.programs) {
        programs.append(QJsonObject{
            {u"id"_s, program.id},
            {u"name"_s, program.name},
            {u"summary"_s, program.summary},
            {u"description"_s, program.description},
            {u"version"_s, program.version},
            {u"iconFile"_s, program.iconFile},
            {u"iconName"_s, program.iconName},
            {u"installed"_s, program.installed},
        });
    }
    const QJsonObject message{
        {u"format"_s, kFormat},
        {u"version"_s, kVersion},
        {u"catalogueFound"_s, result.catalogueFound},
        {u"programs"_s, programs},
    };
    // Compact output has no indentation or line breaks, so more of the reader's kMaxBytes goes to
    // content.
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

std::optional<SoftwareCatalogue::Result> read(const QByteArray &message, qsizetype mostPrograms)
{
    const std::optional<QJsonObject> envelope = HelperMessage::readObject(message, kMaxBytes, kFormat, kVersion);
    // A missing or wrongly typed catalogueFound or programs makes the whole message no answer, not
    // a result with defaults.
    if (!envelope || !envelope->value(u"catalogueFound"_s).isBool() || !envelope->value(u"programs"_s).isArray())
        return std::nullopt;
    const QJsonObject &root = *envelope;
    SoftwareCatalogue::Result result;
    result.catalogueFound = root.value(u"catalogueFound"_s).toBool();
    const QJsonArray programs = root.value(u"programs"_s).toArray();
    for (const QJsonValue &value : programs) {
        // Entries past the limit are ignored, not an error: with mostPrograms 3 and ten entries,
        // the first three are kept.
        if (result.programs.size() >= mostPrograms)
            break;
        // An entry that is not an object reads as an empty one, so its empty id rejects the
        // message below.
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(u"id"_s).toString();
        // Every entry names its program; one without is no answer of the helper's.
        if (id.isEmpty() || id.size() > 255)
            return std::nullopt;
        CatalogueProgram program;
        program.id = id;
        program.name = CatalogueText::cut(entry.value(u"name"_s).toString(), CatalogueText::kNameLength);
        program.summary = CatalogueText::cut(entry.value(u"summary"_s).toString(), CatalogueText::kSummaryLength);
        // Only truncated, not simplified, so the line breaks between paragraphs survive, and no
        // ellipsis is added.
        program.description = entry.value(u"description"_s).toString().left(CatalogueText::kDescriptionLength);
        program.version = CatalogueText::cut(entry.value(u"version"_s).toString(), CatalogueText::kVersionLength);
        program.iconFile = iconPath(entry.value(u"iconFile"_s).toString());
        program.iconName = CatalogueText::cut(entry.value(u"iconName"_s).toString(), CatalogueText::kIconNameLength);
        // A missing or non-boolean installed reads as false.
        program.installed = entry.value(u"installed"_s).toBool();
        result.programs.append(std::move(program));
    }
    return result;
}

} // namespace CatalogueMessage
