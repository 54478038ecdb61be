/*
 * Walks a schema and a JSON value together and collects one text for each rule found broken, led
 * by the path to the place. problems() starts at the root; check() applies one schema node and
 * calls itself, directly or through checkObject(), for members, items, $ref targets and allOf
 * parts. These all append to one list, so the walk goes on after a failure. Branches of anyOf are
 * tried through keeps(), which runs the same walk into a list of its own.
 */
#pragma once

// A JSON Schema check of the part of the 2020-12 vocabulary that
// docs/kestra-cli.schema.json uses. A keyword it does not know is a failure
// of its own, so that the schema never says more than is checked.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace clitest {

class JsonSchema {
public:
    explicit JsonSchema(const QJsonObject &root)
        : m_root(root)
    {
    }

    // Every place where `value` breaks the schema, "" when it keeps it.
    QStringList problems(const QJsonValue &value) const
    {
        QStringList out;
        // "$" names the root value, so its member beams is reported as $.beams.
        check(m_root, value, QStringLiteral("$"), &out);
        return out;
    }

private:
    // A type name outside these seven gives false, so a misspelt type in the schema fails the
    // values checked against it.
    static bool hasType(const QJsonValue &v, const QString &type)
    {
        if (type == QLatin1String("object"))
            return v.isObject();
        if (type == QLatin1String("array"))
            return v.isArray();
        if (type == QLatin1String("string"))
            return v.isString();
        if (type == QLatin1String("number"))
            return v.isDouble();
        // JSON has one kind of number, so the value decides: 480.0 passes, 480.5 does not, as its
        // floor is 480.
        if (type == QLatin1String("integer"))
            return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
        if (type == QLatin1String("null"))
            return v.isNull();
        if (type == QLatin1String("boolean"))
            return v.isBool();
        return false;
    }

    // #/$defs/port leaves "port", looked up as one key directly under the root's $defs;
    // definitions nested in a subschema are not searched.
    QJsonObject resolve(const QString &ref) const
    {
        const QString prefix = QStringLiteral("#/$defs/");
        return ref.startsWith(prefix)
                   ? m_root.value(QStringLiteral("$defs")).toObject().value(ref.mid(prefix.size())).toObject()
                   : QJsonObject();
    }

    // The texts are dropped, hence the empty path. An unknown keyword counts as a failure here
    // too, so an anyOf branch holding one is never met.
    bool keeps(const QJsonObject &schema, const QJsonValue &v) const
    {
        QStringList out;
        check(schema, v, QString(), &out);
        return out.isEmpty();
    }

    void checkObject(const QJsonObject &s, const QJsonObject &o, const QString &at, QStringList *out) const
    {
        const QJsonObject properties = s.value(QStringLiteral("properties")).toObject();
        const QJsonObject patterns = s.value(QStringLiteral("patternProperties")).toObject();
        for (const QJsonValue &name : s.value(QStringLiteral("required")).toArray())
            if (!o.contains(name.toString()))
                *out << at + QStringLiteral(": missing ") + name.toString();
        if (s.contains(QStringLiteral("minProperties")) && o.size() < s.value(QStringLiteral("minProperties")).toInt())
            *out << at + QStringLiteral(": too few members");
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString where = at + QLatin1Char('.') + it.key();
            // A member may fall under properties and several patterns at once, and each schema
            // applies. additionalProperties is only for members none of them covered.
            bool matched = false;
            if (properties.contains(it.key())) {
                matched = true;
                check(properties.value(it.key()).toObject(), it.value(), where, out);
            }
            // hasMatch() searches within the name: the pattern "port" also takes "export" unless
            // it has ^ and $.
            for (auto p = patterns.begin(); p != patterns.end(); ++p)
                if (QRegularExpression(p.key()).match(it.key()).hasMatch()) {
                    matched = true;
                    check(p.value().toObject(), it.value(), where, out);
                }
            const QJsonValue extra = s.value(QStringLiteral("additionalProperties"));
            if (matched || extra.isUndefined())
                continue;
            if (extra.isBool() && !extra.toBool())
                *out << where + QStringLiteral(": not allowed");
            else if (extra.isObject())
                check(extra.toObject(), it.value(), where, out);
        }
    }

    // A recursive $ref ends as long as each round goes down into a member or item.
    void check(const QJsonObject &s, const QJsonValue &v, const QString &at, QStringList *out) const
    {
        // Accepted without effect. What stands under $defs is looked at only when a $ref leads
        // there.
        static const QSet<QString> notes{"$schema", "$id", "title", "description", "$defs"};
        // A name added here needs its code below, or the keyword would be accepted and never
        // checked.
        static const QSet<QString> known{
            "$ref",  "type",    "enum",    "const", "properties", "patternProperties",   "required", "minProperties",
            "items", "minimum", "maximum", "anyOf", "allOf",      "additionalProperties"};
        for (const QString &keyword : s.keys())
            if (!notes.contains(keyword) && !known.contains(keyword))
                *out << at + QStringLiteral(": the check does not know ") + keyword;
        if (s.contains(QStringLiteral("$ref")))
            check(resolve(s.value(QStringLiteral("$ref")).toString()), v, at, out);
        if (s.contains(QStringLiteral("type"))) {
            const QJsonValue type = s.value(QStringLiteral("type"));
            // A single type is wrapped so that "null" and ["string", "null"] take the same path.
            const QJsonArray types = type.isArray() ? type.toArray() : QJsonArray{type};
            if (std::none_of(types.begin(), types.end(), [&](const QJsonValue &t) { return hasType(v, t.toString()); }))
                *out << at + QStringLiteral(": not of type ") +
                            QString::fromUtf8(QJsonDocument(types).toJson(QJsonDocument::Compact));
        }
        if (s.contains(QStringLiteral("enum")) && !s.value(QStringLiteral("enum")).toArray().contains(v))
            *out << at + QStringLiteral(": not one of the values allowed");
        if (s.contains(QStringLiteral("const")) && s.value(QStringLiteral("const")) != v)
            *out << at + QStringLiteral(": not the value required");
        // Both bounds are inclusive and concern numbers only; a string passes them and is left to
        // type.
        if (v.isDouble() && s.contains(QStringLiteral("minimum")) &&
            v.toDouble() < s.value(QStringLiteral("minimum")).toDouble())
            *out << at + QStringLiteral(": below the minimum");
        if (v.isDouble() && s.contains(QStringLiteral("maximum")) &&
            v.toDouble() > s.value(QStringLiteral("maximum")).toDouble())
            *out << at + QStringLiteral(": above the maximum");
        if (v.isObject())
            checkObject(s, v.toObject(), at, out);
        if (v.isArray() && s.contains(QStringLiteral("items"))) {
            const QJsonArray items = v.toArray();
            for (qsizetype k = 0; k < items.size(); ++k)
                check(s.value(QStringLiteral("items")).toObject(), items[k], at + QStringLiteral("[%1]").arg(k), out);
        }
        for (const QJsonValue &part : s.value(QStringLiteral("allOf")).toArray())
            check(part.toObject(), v, at, out);
        // The guard is needed: none_of over an empty list is true, so a schema without anyOf would
        // fail every value.
        if (s.contains(QStringLiteral("anyOf"))) {
            const QJsonArray parts = s.value(QStringLiteral("anyOf")).toArray();
            if (std::none_of(parts.begin(), parts.end(), [&](const QJsonValue &p) { return keeps(p.toObject(), v); }))
                *out << at + QStringLiteral(": none of the shapes allowed");
        }
    }

    // Kept whole because a $ref at any depth is resolved from the root.
    QJsonObject m_root;
};

} // namespace clitest
