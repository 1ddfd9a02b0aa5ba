// The envelope of a helper process's answer (the catalogue's, the text recognition's): untrusted
// input, taken only as one JSON object of the expected format and version, within its size.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace HelperMessage {

inline std::optional<QJsonObject> readObject(const QByteArray &message, qsizetype maxBytes, const QString &format,
                                             int version)
{
    if (message.size() > maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != format
        || root.value(QStringLiteral("version")).toInt(-1) != version)
        return std::nullopt;
    return root;
}

} // namespace HelperMessage
