/*
 * Reads a report definition from XML into a ReportDefinition, checking names, keywords and the
 * query as it goes. A forward-only reader moves through the document: the root's attributes come
 * first, then each child element is handed to the code for its kind, which must consume it up to
 * its end tag. Problems found in the content are thrown as a ReportError with file name and line,
 * so a caller never receives a half-filled definition. Reading from disk adds an open and a size
 * check, then takes the same path.
 */
#include "platform/reports/DefinitionReader.h"

#include "platform/reports/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace platform::reports {

namespace {

bool isIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// Allows one optional qualifier: "total" and "c.total" pass, while "a.b.c", "1st" and "sum(x)" do
// not.
bool isColumnReference(const QString& name)
{
    static const QRegularExpression qualified(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return qualified.match(name).hasMatch();
}

// Serves a single document. The methods work on the element where m_xml stands, so attributes must
// be read before anything advances the reader.
class Reader {
public:
    Reader(const QByteArray& xml, QString fileName)
        : m_xml(xml)
        , m_fileName(std::move(fileName))
    {
    }

    ReportDefinition read()
    {
        ReportDefinition definition;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            // A document type can only appear before the root element, so this loop is where it is
            // met and refused.
            if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
                fail(QStringLiteral("declarações de documento não são aceitas"));
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() != QLatin1String("report"))
                    fail(QStringLiteral("o elemento raiz deve ser <report>"));
                readReport(definition);
            }
        }
        // readReport() also returns normally when the XML breaks off, because its loop cannot tell
        // an error from the end of the element. Testing the error before the missing parts lets
        // the syntax message win.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (definition.query.isEmpty())
            fail(QStringLiteral("falta a consulta (<query>)"));
        if (definition.columns.empty())
            fail(QStringLiteral("o relatório não tem colunas"));
        return definition;
    }

private:
    // The line is where the reader stands now, so checks should run before it moves past the
    // element at fault. Being noreturn, it lets yesNo() and kind() end without a return value.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(
            QStringLiteral("Definição de relatório inválida (%1, linha %2): %3").arg(m_fileName).arg(m_xml.lineNumber()).arg(what));
    }

    QString attribute(const char* name, const QString& fallback = {}) const
    {
        const auto value = m_xml.attributes().value(QLatin1String(name));
        // The fallback replaces a null value, not one that is merely empty; required() and yesNo()
        // therefore test for emptiness themselves.
        return value.isNull() ? fallback : value.toString();
    }

    QString required(const char* name) const
    {
        const QString value = attribute(name).trimmed();
        if (value.isEmpty())
            fail(QStringLiteral("falta o atributo %1").arg(QLatin1String(name)));
        return value;
    }

    // An optional column that is absent comes back empty and unchecked; when a value is present,
    // it must have the form of a column reference in either case.
    QString column(const char* name, bool mandatory = true) const
    {
        const QString value = mandatory ? required(name) : attribute(name).trimmed();
        if (!value.isEmpty() && !isColumnReference(value))
            fail(QStringLiteral("nome de coluna inválido: %1").arg(value));
        return value;
    }

    bool yesNo(const char* name, bool fallback) const
    {
        const QString value = attribute(name).trimmed().toLower();
        if (value.isEmpty())
            return fallback;
        if (value == QLatin1String("yes") || value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("no") || value == QLatin1String("false"))
            return false;
        fail(QStringLiteral("valor inválido em %1: %2").arg(QLatin1String(name), value));
    }

    ValueKind kind() const
    {
        // Matched without regard to case or surrounding spaces, so " Number " works. The
        // orientation, period, align and total keywords are compared exactly as written.
        const QString value = attribute("kind", QStringLiteral("text")).trimmed().toLower();
        static const std::pair<const char*, ValueKind> kinds[] = {
            { "text", ValueKind::Text },
            { "integer", ValueKind::Integer },
            { "number", ValueKind::Number },
            { "date", ValueKind::Date },
            { "flag", ValueKind::Flag },
            { "month", ValueKind::Month },
            { "year", ValueKind::Year },
        };
        for (const auto& [name, k] : kinds)
            if (value == QLatin1String(name))
                return k;
        fail(QStringLiteral("tipo de valor desconhecido: %1").arg(value));
    }

    // Finishes the element the reader stands on, refusing any child element.
    void leaf()
    {
        // After an error the reader returns invalid tokens and never an end tag, so the error test
        // is what ends this loop. Plain text inside the element is passed over.
        while (m_xml.readNext() != QXmlStreamReader::EndElement) {
            if (m_xml.hasError())
                fail(m_xml.errorString());
            if (m_xml.isStartElement())
                fail(QStringLiteral("elemento inesperado <%1>").arg(m_xml.name().toString()));
            if (m_xml.tokenType() == QXmlStreamReader::EntityReference)
                fail(QStringLiteral("declarações de documento não são aceitas"));
        }
    }

    QString text()
    {
        QString value;
        while (m_xml.readNext() != QXmlStreamReader::EndElement) {
            if (m_xml.hasError())
                fail(m_xml.errorString());
            if (m_xml.isStartElement())
                fail(QStringLiteral("elemento inesperado <%1>").arg(m_xml.name().toString()));
            if (m_xml.tokenType() == QXmlStreamReader::EntityReference)
                fail(QStringLiteral("declarações de documento não são aceitas"));
            // Collected piece by piece, since a comment or a CDATA section splits the content into
            // several tokens.
            if (m_xml.isCharacters())
                value += m_xml.text();
        }
        return value.trimmed();
    }

    // Expects the reader on the start tag of the root and leaves it on the matching end tag,
    // unless the XML is malformed. Columns, groups, formulas and subreports keep their order in
    // the document.
    void readReport(ReportDefinition& d)
    {
        d.title = required("title");
        const QString orientation = attribute("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("orientação inválida: %1").arg(orientation));
        d.landscape = orientation == QLatin1String("landscape");
        const QString period = attribute("period", QStringLiteral("none"));
        if (period == QLatin1String("range"))
            d.period = PeriodKind::Range;
        else if (period == QLatin1String("start"))
            d.period = PeriodKind::Start;
        else if (period != QLatin1String("none"))
            fail(QStringLiteral("período inválido: %1").arg(period));
        d.showDetails = yesNo("details", true);

        // Returns false at the first end tag it meets. Each branch must therefore finish its own
        // child, or that child's end tag would be taken for the end of the report and the rest
        // skipped.
        while (m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == QLatin1String("query")) {
                // Has to come before text(), which moves the reader to the end tag, where the
                // attributes are no longer available.
                d.companyColumn = column("company", false);
                d.query = text();
                checkQuery(d.query);
            } else if (name == QLatin1String("formula")) {
                const QString fieldName = required("name");
                if (!isIdentifier(fieldName))
                    fail(QStringLiteral("nome de fórmula inválido: %1").arg(fieldName));
                d.formulaFields.push_back({ fieldName, text() });
            } else if (name == QLatin1String("group")) {
                GroupDefinition g;
                g.key = column("key");
                g.textField = column("text", false);
                g.caption = attribute("caption");
                g.kind = kind();
                g.mask = attribute("mask");
                g.subtotals = yesNo("subtotals", true);
                d.groups.push_back(g);
                // Called once all attributes of the group have been read, because it advances past
                // them.
                leaf();
            } else if (name == QLatin1String("column")) {
                d.columns.push_back(readColumn());
                leaf();
            } else if (name == QLatin1String("subreport")) {
                d.subreports.push_back(readSubreport());
            } else {
                fail(QStringLiteral("elemento desconhecido <%1>").arg(name.toString()));
            }
        }
    }

    // Reads attributes only and does not advance; the caller finishes the element with leaf(). The
    // kind is settled before alignment, mask and total, since all three depend on it.
    ColumnDefinition readColumn()
    {
        ColumnDefinition c;
        c.field = column("field");
        c.caption = attribute("caption");
        bool ok = false;
        c.widthMm = attribute("width", QStringLiteral("25")).toDouble(&ok);
        if (!ok || c.widthMm <= 0 || c.widthMm > 400)
            fail(QStringLiteral("largura inválida na coluna %1").arg(c.field));
        c.kind = kind();
        // Numbers and integers lean right unless the definition says otherwise; a date or a flag
        // starts at the left.
        const QString align = attribute(
            "align", c.kind == ValueKind::Number || c.kind == ValueKind::Integer ? QStringLiteral("right") : QStringLiteral("left"));
        if (align == QLatin1String("left"))
            c.alignment = Qt::AlignLeft;
        else if (align == QLatin1String("right"))
            c.alignment = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            c.alignment = Qt::AlignHCenter;
        else
            fail(QStringLiteral("alinhamento inválido: %1").arg(align));
        // Only the Number kind has a default mask; an Integer column without one keeps it empty.
        c.mask = attribute("mask", c.kind == ValueKind::Number ? QStringLiteral("###,##0.00") : QString());
        const QString total = attribute("total", QStringLiteral("none"));
        if (total == QLatin1String("sum")) {
            // Count works for any kind, but a sum over text or dates is refused here instead of
            // surfacing when the report runs.
            if (c.kind != ValueKind::Number && c.kind != ValueKind::Integer)
                fail(QStringLiteral("só colunas numéricas somam: %1").arg(c.field));
            c.total = TotalKind::Sum;
        } else if (total == QLatin1String("count")) {
            c.total = TotalKind::Count;
        } else if (total != QLatin1String("none")) {
            fail(QStringLiteral("total inválido: %1").arg(total));
        }
        return c;
    }

    SubreportLink readSubreport()
    {
        SubreportLink s;
        s.file = required("file");
        // Only a bare file name is accepted: "itens.xml" passes, while "sub/itens.xml" and
        // "../itens.xml" do not.
        if (s.file.contains(QLatin1Char('/')) || s.file.contains(QLatin1Char('\\')) || s.file.startsWith(QLatin1Char('.')))
            fail(QStringLiteral("nome de arquivo inválido: %1").arg(s.file));
        s.caption = attribute("caption");
        // Runs to the end tag of the subreport, which is why readReport() does not call leaf() for
        // it, unlike columns and groups.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("parameter"))
                fail(QStringLiteral("elemento desconhecido <%1>").arg(m_xml.name().toString()));
            const QString parameter = required("name");
            if (!isIdentifier(parameter))
                fail(QStringLiteral("nome de parâmetro inválido: %1").arg(parameter));
            // Pairs the parameter's name with a column reference; both attributes are read before
            // leaf() moves on.
            s.parameters.emplace_back(parameter, column("column"));
            leaf();
        }
        return s;
    }

    // A definition holds one SELECT and nothing that could end it or hide text from this check.
    void checkQuery(const QString& query) const
    {
        // WITH is admitted so that a query may open with common table expressions.
        static const QRegularExpression select(QStringLiteral("^\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
        // Whole words in any case, found in the plain text without parsing SQL. A column named
        // updated_at passes, since the word goes on after "update", but the literal 'delete' or a
        // call to replace() gets the query refused.
        static const QRegularExpression writes(
            QStringLiteral("\\b(INSERT|UPDATE|DELETE|DROP|ALTER|CREATE|ATTACH|DETACH|PRAGMA|GRANT|REVOKE|TRUNCATE|COPY|VACUUM|REPLACE)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        if (!select.match(query).hasMatch())
            fail(QStringLiteral("a consulta deve ser um SELECT"));
        // Also a plain text search, so a semicolon or a double hyphen inside a quoted literal is
        // refused too.
        if (query.contains(QLatin1Char(';')) || query.contains(QLatin1String("--")) || query.contains(QLatin1String("/*")))
            fail(QStringLiteral("a consulta não pode ter ';' nem comentários"));
        if (writes.match(query).hasMatch())
            fail(QStringLiteral("a consulta só pode ler dados"));
    }

    QXmlStreamReader m_xml;
    QString m_fileName;
};

} // namespace

ReportDefinition DefinitionReader::read(const QByteArray& xml, const QString& fileName)
{
    return Reader(xml, fileName).read();
}

// Failures to open and excessive size are reported with the full path, whereas errors in the
// content carry only the file name, which is all the reader is given.
ReportDefinition DefinitionReader::readFile(const QString& path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo de relatório %1: %2").arg(path, file.errorString()));
    // Definitions are small; a huge file is not one of ours.
    constexpr qint64 kMaxSize = 4 * 1024 * 1024;
    // Tested before readAll(), so an oversized file is not loaded into memory. Exactly 4194304
    // bytes still pass.
    if (file.size() > kMaxSize)
        throw ReportError(QStringLiteral("O arquivo de relatório %1 é grande demais.").arg(path));
    return read(file.readAll(), name);
}

} // namespace platform::reports
