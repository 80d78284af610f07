// The files of the ZIP package gathered from the project's fields, tables and stored records.
#include "calculation/package_files.h"

#include "calculation/computations.h"
#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/raster_record.h"
#include "frame/text_normalisation.h"
#include "platform/program_folder.h"
#include "project/record_text.h"
#include "xmlexport/zip_package.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <vector>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;
using platform::XmlNode;

namespace {

const QString Enter = QStringLiteral("<ENTER>");

// "//A/B/C": element C under B under A, anywhere. Names are qualified names as stored
// ("Doc4:AppliedFile"), so neither a default namespace nor the URI a prefix was given
// decides what is found. Walked by hand: an XPath context costs more than these records.
using Path = QStringList;

bool endsWith(const XmlNode& element, const Path& path)
{
    XmlNode n = element;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (n.isNull() || !n.isElement() || !n.hasName(path[i]))
            return false;
        n = n.parent();
    }
    return true;
}

// The elements below `node` that end one of the paths, in document order: those of the
// paths' last local names found by one walk of the tree, then told by their qualified names.
void select(const XmlNode& node, const QList<Path>& paths, QList<XmlNode>& out)
{
    QStringList last;
    for (const Path& p : paths) {
        const QString& name = p.constLast();
        const QString local = name.mid(name.indexOf(u':') + 1);
        if (!last.contains(local))
            last << local;
    }
    for (const XmlNode& c : node.descendantElements(last))
        for (const Path& p : paths)
            if (endsWith(c, p)) {
                out << c;
                break;
            }
}
QList<XmlNode> select(const project::Fragment& f, const QList<Path>& paths)
{
    QList<XmlNode> out;
    select(f.document().node(), paths, out);
    return out;
}

const QList<Path> AppliedFiles = {{QStringLiteral("AppliedFile")}, {QStringLiteral("AppliedFilePDF")}};
const QList<Path> SinglePositionPlans = {
    {QStringLiteral("PositionInObject"), QStringLiteral("Position"), QStringLiteral("Plans"), QStringLiteral("Plan")}};
const QList<Path> LevelPlans = {
    {QStringLiteral("Level"), QStringLiteral("Position"), QStringLiteral("Plans"), QStringLiteral("Plan")}};
const QList<Path> ActFiles = {{QStringLiteral("Doc1:AppliedFile")}, {QStringLiteral("Doc7:AppliedFile")}};

// The non-empty values of an attribute of the selected elements, in document order.
void attributeValues(const project::Fragment& f, const QList<Path>& paths, const QString& attribute, QStringList& out)
{
    for (const XmlNode& n : select(f, paths))
        if (const std::optional<QString> v = n.attribute(attribute); v && !v->isEmpty())
            out << *v;
}

// A record that parsed (without serialising it again to find out).
bool parsed(const project::Fragment& f)
{
    return !f.root().isNull();
}

bool isTruthText(const QString& text)
{
    static const QSet<QString> truths = {QStringLiteral("да"), QStringLiteral("1"), QStringLiteral("-1"),
                                         QStringLiteral("true"), QStringLiteral("истина")};
    return truths.contains(text.toLower());
}

// One source of the plan's files: a table column (by its id) or a single field.
struct Source {
    const char16_t* field;
    const char16_t* column; // nullptr: the field itself
    bool fragment;          // a stored record, else file names
};

// By the active generation: each lays its tables out differently.
const std::vector<Source>& sourcesOf(int generation)
{
    static const std::vector<Source> third = {
        {u"СДПриложения", u"СДокФайл", false},    {u"ИДДокументы", u"ИДДРеквДокументаXML", true},
        {u"НомерБезЭтажаXML", nullptr, true},     {u"НомерБезЭтажаММXML", nullptr, true},
        {u"ОбразЧастиБ", u"ЧастиЭтажиXML", true}, {u"ПУПриложенныйФайл", nullptr, false},
    };
    static const std::vector<Source> second = {
        {u"СДПриложения", u"СДокФайл", false},
        {u"ИДДокументы", u"ИДДРеквДокументаXML", true},
        {u"НомерБезЭтажаXML", nullptr, true},
        {u"ОбразЧастиБ", u"ЧастиЭтажиXML", true},
    };
    static const std::vector<Source> first = {
        {u"СДПриложения", u"СДокФайл", false},
        {u"ИДДокументы", u"ИДокФайл", false},
        {u"ХарактеристикиФ", u"ХарактеристикиФПуть", false},
        {u"ЧастиФ", u"ЧастиФПуть", false},
    };
    return generation == 3 ? third : generation == 2 ? second : first;
}

// The rows being added to the target and the names already in it.
class PackageRows {
public:
    PackageRows(FlexGrid& grid, bool act) : grid_(grid), act_(act), folder_(platform::ProgramFolder::path())
    {
        // Kept rows count for the list their column 2 names. The act's table has no column 2:
        // one list serves it whatever the setting.
        for (int r = 1; r < grid_.rows(); ++r) {
            const QString v = grid_.textMatrix(r, 1);
            if (v.isEmpty() || v == u"-")
                continue;
            (!act_ && grid_.textMatrix(r, 2) == xmlexport::StatementFileKind ? statement_ : plan_).insert(v);
        }
    }

    void setForStatement(bool on) { forStatement_ = on && !act_; }

    void add(const QString& name)
    {
        const QString n = completePackageFileName(name, folder_);
        QSet<QString>& listed = forStatement_ ? statement_ : plan_;
        if (listed.contains(n))
            return;
        if (!document::IsGridRowEmpty(grid_, grid_.rows() - 1))
            grid_.setRows(grid_.rows() + 1);
        const int r = grid_.rows() - 1;
        listed.insert(n);
        // The row's number (as the numbering at the end writes it) and texts in one write.
        char digits[12];
        char16_t number[12];
        const int size = int(std::to_chars(digits, digits + sizeof digits, r).ptr - digits);
        std::copy(digits, digits + size, number);
        cells_.clear();
        cells_.emplace_back(0, QStringView(number, size));
        cells_.emplace_back(1, QStringView(n));
        if (!act_)
            cells_.emplace_back(2, forStatement_ ? QStringView(xmlexport::StatementFileKind)
                                                 : QStringView(PlanAttachment));
        grid_.setRowTexts(r, cells_);
    }
    void add(const QStringList& names)
    {
        for (const QString& n : names)
            add(n);
    }

private:
    FlexGrid& grid_;
    bool act_;
    QString folder_;
    bool forStatement_ = false;
    QSet<QString> plan_;
    QSet<QString> statement_;
    std::vector<std::pair<int, QStringView>> cells_;
};

void gatherSource(Document& doc, const Source& s, PackageRows& rows)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const QString field = QString::fromUtf16(s.field);
    const int row = d.НомерЗакладки(field);
    if (row < 0)
        return;
    const int column = s.column ? d.НомерГрафы(field, QString::fromUtf16(s.column)) : 0;
    if (s.column && column <= 0)
        return;
    const bool positions = d.activeGeneration() >= 2;
    const int section = doc.sectionOfRow(row);
    const auto take = [&](const QString& text) {
        if (s.fragment)
            rows.add(fragmentFileNames(text, positions));
        else if (s.column)
            rows.add(packageCellNames(text));
        else
            rows.add(text);
    };
    const int copies = std::max(1, doc.sectionCopies().copyCount(section));
    for (int c = 1; c <= copies; ++c) {
        if (!doc.sectionCopies().added(section, c))
            continue;
        const int code = document::elementCode(c, row);
        if (!s.column) {
            const QString text = frame::trimSpaces(doc.Элемент(code, 0).text());
            if (!text.isEmpty() && text != u"-")
                take(text);
            continue;
        }
        const FlexGrid* grid = doc.Элемент(code, 0).grid();
        if (!grid || document::IsGridEmpty(grid) || column >= grid->cols())
            continue;
        for (int r = 1; r < grid->rows(); ++r) {
            const QString text = grid->textMatrix(r, column);
            if (!text.isEmpty() && text != u"-")
                take(text);
        }
    }
}

void gatherStatement(Document& doc, PackageRows& rows)
{
    const int row = doc.definitions().НомерЗакладки(QStringLiteral("XMLЗаявлениеXML"));
    if (row >= 0)
        rows.add(statementFileNames(doc.Элемент(row, 0).text()));
}

void gatherAct(Document& doc, const CalculationTarget& t, PackageRows& rows)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const QString table = QStringLiteral("АктИДДокументы");
    const int row = d.НомерЗакладки(table);
    const int first = d.НомерНачальныйТаблицы(table);
    if (row < 0 || first < 0)
        return;
    const FlexGrid* grid = doc.Элемент(t.copyBase + row, 0).grid();
    if (!grid)
        return;
    // The composed column (no cell editor, built from the columns its list names) holds the
    // records.
    for (int i = first; i < d.columnRowCount() && d.TableId[i] == table; ++i) {
        if (!d.ColumnKindCode[i].isEmpty() || d.ColumnListName[i].isEmpty())
            continue;
        const int column = i - first + 1;
        if (column >= grid->cols())
            continue;
        for (int r = 1; r < grid->rows(); ++r)
            rows.add(actDocumentFileNames(grid->textMatrix(r, column)));
    }
}

} // namespace

QString completePackageFileName(const QString& name, const QString& programFolder)
{
    if (name.contains(u'\\') || name.contains(u'/'))
        return name;
    QString path; // made once: a package lists thousands of names
    path.reserve(programFolder.size() + document::RasterFolderName.size() + name.size() + 2);
    path += programFolder;
    path += u'/';
    path += document::RasterFolderName;
    path += u'/';
    path += name;
    return path;
}

QStringList packageCellNames(const QString& cell)
{
    QStringList names;
    for (const QString& piece : cell.split(u'|'))
        if (const QString n = frame::trimSpaces(piece); !n.isEmpty())
            names << n;
    return names;
}

QStringList fragmentFileNames(const QString& fragment, bool positionRecords)
{
    QStringList names;
    const project::Fragment f = project::Fragment::parse(fragment, true);
    if (!parsed(f))
        return names;
    const XmlNode root = f.root();
    if (positionRecords && root.localName() == u"PositionInObject") {
        const XmlNode flag =
            root.name() == u"PositionInObject" ? root.firstChildElement(QStringLiteral("XMLTextNode")) : XmlNode();
        if (!flag.isNull())
            attributeValues(f, isTruthText(flag.text()) ? SinglePositionPlans : LevelPlans, QStringLiteral("Name"),
                            names);
        return names;
    }
    attributeValues(f, AppliedFiles, QStringLiteral("Name"), names);
    return names;
}

QStringList statementFileNames(const QString& record)
{
    QStringList names;
    if (record.isEmpty())
        return names;
    const project::Fragment f = project::Fragment::parse(record, true);
    if (!parsed(f))
        return names;
    const QString kind = f.root().name();
    if (kind != u"Requests_GZK_Realty" && kind != u"StatementGKN")
        return names;
    // The earlier statement's schemas are not ours to check: a capital N is taken too.
    for (const XmlNode& n : select(f, {{QStringLiteral("AppliedFile")}}))
        for (const QString& a : {QStringLiteral("name"), QStringLiteral("Name")})
            if (const std::optional<QString> v = n.attribute(a); v && !v->isEmpty())
                names << *v;
    attributeValues(f, {{QStringLiteral("Image")}}, QStringLiteral("Name"), names);
    // Only an element that holds text alone names a file: markup inside is no file name.
    for (const XmlNode& n : select(f, {{QStringLiteral("ReqОбраз")}})) {
        const QList<XmlNode> children = n.children();
        if (children.size() == 1
            && (children[0].kind() == XmlNode::Kind::Text || children[0].kind() == XmlNode::Kind::CData))
            names << children[0].text();
    }
    attributeValues(f, {{QStringLiteral("Doc4:AppliedFile")}}, QStringLiteral("Name"), names);
    return names;
}

QStringList actDocumentFileNames(const QString& record)
{
    QStringList names;
    const QString text = QString(record).remove(Enter);
    if (text.isEmpty())
        return names;
    const project::Fragment f = project::Fragment::parse(text, false);
    if (parsed(f))
        attributeValues(f, ActFiles, QStringLiteral("Name"), names);
    return names;
}

Outcome fillPackageFiles(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!target)
        return Outcome::Done;
    if (!document::IsGridBlank(*target)) {
        const platform::Answer a =
            askTableFill(ctx, QStringLiteral("Таблица файлов, вложенных в ZIP-архив, не пуста. Очистить таблицу? - "
                                             "\"Да\", добавить новые строки - \"Нет\", отменить расчет - \"Отмена\"."));
        if (a != platform::Answer::Yes && a != platform::Answer::No)
            return Outcome::Stopped;
        if (a == platform::Answer::Yes) {
            doc.ОчиститьТаблицу(target);
            ctx.markModified();
        }
    }
    hideCellEditors();
    const bool act = t.fieldId == u"XMLДопФайлыАкт";
    PackageRows rows(*target, act);
    if (act) {
        gatherAct(doc, t, rows);
    } else {
        for (const Source& s : sourcesOf(doc.definitions().activeGeneration()))
            gatherSource(doc, s, rows);
        rows.setForStatement(xmlexport::packageWithStatement());
        gatherStatement(doc, rows);
    }
    ctx.markModified();
    document::NumberGridRows(*target, doc);
    return Outcome::Done;
}

} // namespace kvx::calculation
