#include "coordinate-import/dxf_reader.h"

#include "frame/numbers.h"
#include "platform/text_codec.h"

#include <optional>
#include <vector>

namespace kvx::coordinate_import {
namespace {

struct Vertex {
    double x = 0;  // north: group 20 or 21
    double y = 0;  // east: group 10 or 11
};

// One entity of the section: its type and the groups the figures need.
struct Entity {
    QStringView type;
    std::vector<Vertex> vertices;  // every 10/20 pair in order
    std::optional<Vertex> second;  // 11/21
    int flags = 0;                 // group 70
};

class Figures {
public:
    Figures(ImportPointList& list, const ReadContext& context) : appender_(list, context) {}
    void reserve(size_t points) { appender_.reserve(points); }

    void entity(const Entity& e)
    {
        if (inPolyline_) {
            if (e.type == u"VERTEX") {
                if (!e.vertices.empty())
                    appender_.append(e.vertices.front().x, e.vertices.front().y, {}, 0, {}, {}, polylineOpen_);
                return;
            }
            inPolyline_ = false;
            if (e.type == u"SEQEND")
                return;
        }
        if (e.type == u"POLYLINE") {
            // The header's own point is no vertex.
            inPolyline_ = true;
            polylineOpen_ = (e.flags & 1) == 0;
            appender_.startContour();
        } else if (e.type == u"LWPOLYLINE") {
            appender_.startContour();
            const bool open = (e.flags & 1) == 0;
            for (const Vertex& v : e.vertices)
                appender_.append(v.x, v.y, {}, 0, {}, {}, open);
        } else if (e.type == u"LINE") {
            appender_.startContour();
            const Vertex start = e.vertices.empty() ? Vertex{} : e.vertices.front();
            appender_.append(start.x, start.y, {}, 0, {}, {}, true);
            const Vertex end = e.second.value_or(Vertex{});
            appender_.append(end.x, end.y, {}, 0, {}, {}, true);
        } else if (e.type == u"POINT" || e.type == u"CIRCLE") {
            appender_.startContour();
            const Vertex at = e.vertices.empty() ? Vertex{} : e.vertices.front();
            appender_.append(at.x, at.y, {}, 0, {}, {}, true);
        }
    }

private:
    PointAppender appender_;
    bool inPolyline_ = false;
    bool polylineOpen_ = false;
};

} // namespace

QString truncatedDxfText(int line)
{
    return QStringLiteral("Файл DXF обрывается в строке %1: в нем нет конца раздела (ENDSEC) или конца файла (EOF). "
                          "Файл записан не полностью, импорт не выполнен.")
        .arg(line);
}

DxfResult readDxf(QByteArrayView bytes, const ReadContext& context)
{
    DxfResult result;
    if (bytes.startsWith(QByteArrayView("AutoCAD Binary DXF"))) {
        result.refusal = QStringLiteral("Файл DXF сохранен в двоичном формате. Сохраните его в текстовом формате DXF и "
                                        "повторите импорт.");
        return result;
    }
    const QString text = platform::TextCodec::decodeText(bytes);
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    Figures figures(result.list, context);
    // A vertex takes four lines at least.
    figures.reserve(lines.size() / 4);

    bool inSection = false, inEntities = false, ended = false;
    std::optional<Entity> entity;
    // A file ends with its EOF group; the blank lines after it are no data.
    size_t count = lines.size();
    while (count > 0 && lines[count - 1].trimmed().isEmpty())
        --count;
    for (size_t i = 0; i + 1 < count && !ended; i += 2) {
        bool ok = false;
        const int code = lines[i].trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QStringView value = lines[i + 1].trimmed();
        if (code == 0) {
            if (entity) {
                figures.entity(*entity);
                entity.reset();
            }
            if (value == u"EOF") {
                ended = !inSection;
                if (!ended)
                    break;
            } else if (value == u"SECTION") {
                inSection = true;
            } else if (value == u"ENDSEC") {
                inSection = inEntities = false;
            } else if (inEntities) {
                entity.emplace();
                entity->type = value;
            }
            continue;
        }
        if (code == 2 && inSection && !entity && value == u"ENTITIES") {
            inEntities = true;
            continue;
        }
        if (!entity)
            continue;
        switch (code) {
        case 10:
            entity->vertices.push_back({0, frame::LeadingNumber(value)});
            break;
        case 20:
            if (entity->vertices.empty())
                entity->vertices.emplace_back();
            entity->vertices.back().x = frame::LeadingNumber(value);
            break;
        case 11:
            entity->second.emplace().y = frame::LeadingNumber(value);
            break;
        case 21:
            if (!entity->second)
                entity->second.emplace();
            entity->second->x = frame::LeadingNumber(value);
            break;
        case 70:
            entity->flags = value.toInt();
            break;
        default:
            break;
        }
    }
    if (!ended) {
        // A file cut short (a copy broken off, a save interrupted) may end inside a number:
        // what it holds is not the drawing, so nothing of it is taken.
        result.list = {};
        result.refusal = truncatedDxfText(int(count));
    }
    return result;
}

} // namespace kvx::coordinate_import
