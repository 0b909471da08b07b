/*
 * Walks an extract's raw bytes and collects the ids of nodes whose stored coordinates lie off the
 * globe, with one flag for the header's box. A .pbf is cut into blobs, and each block is unpacked
 * and searched for header boxes or nodes; anything else is decompressed through libosmium and
 * parsed by expat, which calls back for each opening tag. Both ways write into the one OsmDamage
 * that check returns. Input that cannot be opened or followed further ends the walk without an
 * error, and the findings up to there are kept.
 */
#include "OsmCoordinateCheck.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <expat.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <osmium/io/any_compression.hpp>
#include <protozero/pbf_reader.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <zlib.h>

namespace {

// As libosmium bounds them: a blob header of 64 kB, a block of 32 MB.
constexpr std::uint32_t kMaxBlobHeader = 64 * 1024;
constexpr std::int64_t kMaxBlob = 32 * 1024 * 1024;
// 90 degrees is 90 000 000 000 nanodegrees. The limits have the 128-bit type of the sums in
// inRange, so the comparison there narrows nothing.
constexpr __int128 kNanoLat = static_cast<__int128>(90) * 1000000000;
constexpr __int128 kNanoLon = static_cast<__int128>(180) * 1000000000;

using COsmCoordinateCheck::validLatitude;
using COsmCoordinateCheck::validLongitude;

// Owner of one file descriptor. It is closed with the object unless release has handed it on; -1
// stands for none, after a failed open as well as after a release.
class CFile {
public:
    explicit CFile(const QByteArray& path) : m_fd(::open(path.constData(), O_RDONLY | O_CLOEXEC)) {}
    ~CFile() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    int fd() const { return m_fd; }
    // Hands the descriptor on to an owner that closes it.
    int release() { return std::exchange(m_fd, -1); }
    // One read may give fewer bytes than asked, so it goes on until n are there. False means an
    // error or an end of file before that, with the target perhaps partly filled; n of 0 reads
    // nothing and is true.
    bool readExact(char* to, std::size_t n) {
        while (n > 0) {
            const ssize_t got = ::read(m_fd, to, n);
            // A signal came before any byte was read, so nothing is lost by asking again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            to += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int m_fd;
};

// ---- .pbf -----------------------------------------------------------------

// A coordinate as the block stores it: offset plus granularity times the
// value, in nanodegrees, computed without the wrap a 64-bit product makes.
bool inRange(std::int64_t value, std::int64_t granularity, std::int64_t offset, __int128 limit) {
    // The cast stands on a factor, since casting the finished 64-bit product would be too late. A
    // stored 9 000 000 000 with granularity 100 gives 900 000 000 000 nanodegrees, 900 degrees,
    // and is seen as out of range.
    const __int128 nano = static_cast<__int128>(value) * granularity + offset;
    return nano >= -limit && nano <= limit;
}

struct BlockHeader {
    // The field is an int32: a larger or negative varint is cut by the
    // reader to something else, 2^40 to 0.
    std::uint64_t granularity = 100;
    // Both offsets are in nanodegrees and stay 0 when the block does not give them.
    std::int64_t latOffset = 0;
    std::int64_t lonOffset = 0;

    // Zero is refused too: it would put every node of the block at the offset.
    bool granularityFits() const {
        return granularity >= 1 && granularity <= std::numeric_limits<std::int32_t>::max();
    }
    // The granularity is tested first, so the casts to a signed type below only see values that
    // fit. When it does not fit, every node of the block counts as damaged.
    bool place(std::int64_t lat, std::int64_t lon) const {
        return granularityFits() &&
               inRange(lat, static_cast<std::int64_t>(granularity), latOffset, kNanoLat) &&
               inRange(lon, static_cast<std::int64_t>(granularity), lonOffset, kNanoLon);
    }
};

// Dense nodes are parallel lists in which each entry is the difference from the one before: ids
// stored as 10, 1, 1 are the nodes 10, 11 and 12. The lists are gathered first, whatever their
// order in the message, and then walked in step.
void checkDense(protozero::pbf_reader dense, const BlockHeader& h, OsmDamage& out) {
    using Range = protozero::iterator_range<protozero::const_svarint_iterator<std::int64_t>>;
    Range ids;
    Range lats;
    Range lons;
    while (dense.next()) {
        switch (dense.tag()) {
        case 1:
            ids = dense.get_packed_sint64();
            break;
        case 8:
            lats = dense.get_packed_sint64();
            break;
        case 9:
            lons = dense.get_packed_sint64();
            break;
        // protozero needs every field read or skipped before it can go to the next one.
        default:
            dense.skip();
        }
    }
    // The deltas add up as the reader adds them, wrapping.
    std::uint64_t id = 0;
    // Unsigned, because signed overflow is undefined while unsigned sums wrap by definition.
    std::uint64_t lat = 0;
    std::uint64_t lon = 0;
    auto i = ids.begin();
    auto la = lats.begin();
    auto lo = lons.begin();
    for (; i != ids.end(); ++i) {
        id += static_cast<std::uint64_t>(*i);
        // A node without its coordinates fails the reader itself.
        if (la == lats.end() || lo == lons.end())
            return;
        lat += static_cast<std::uint64_t>(*la++);
        lon += static_cast<std::uint64_t>(*lo++);
        // A damaged node stays in the sums, since the next node's difference counts from it.
        if (!h.place(static_cast<std::int64_t>(lat), static_cast<std::int64_t>(lon)))
            out.nodes.insert(static_cast<std::int64_t>(id));
    }
}

// A node stored on its own carries full values, not differences. A field that is absent leaves its
// 0.
void checkNode(protozero::pbf_reader node, const BlockHeader& h, OsmDamage& out) {
    std::int64_t id = 0;
    std::int64_t lat = 0;
    std::int64_t lon = 0;
    while (node.next()) {
        switch (node.tag()) {
        case 1:
            id = node.get_sint64();
            break;
        case 8:
            lat = node.get_sint64();
            break;
        case 9:
            lon = node.get_sint64();
            break;
        default:
            node.skip();
        }
    }
    if (!h.place(lat, lon))
        out.nodes.insert(id);
}

// Goes over the same bytes twice: once for granularity and offsets, then for the nodes, whose
// places depend on them.
void checkDataBlock(std::string_view data, OsmDamage& out) {
    // The header fields may follow the groups: read them first.
    BlockHeader h;
    protozero::pbf_reader block(data.data(), data.size());
    while (block.next()) {
        // The wire type is tested along with the tag, because the getter fits only that encoding;
        // a field with the right number but another type is skipped.
        if (block.tag() == 17 && block.wire_type() == protozero::pbf_wire_type::varint)
            h.granularity = block.get_uint64();
        else if (block.tag() == 19 && block.wire_type() == protozero::pbf_wire_type::varint)
            h.latOffset = block.get_int64();
        else if (block.tag() == 20 && block.wire_type() == protozero::pbf_wire_type::varint)
            h.lonOffset = block.get_int64();
        else
            block.skip();
    }
    protozero::pbf_reader groups(data.data(), data.size());
    // This form of next passes over all other fields by itself, so no skip is needed here.
    while (groups.next(2, protozero::pbf_wire_type::length_delimited)) {
        protozero::pbf_reader group = groups.get_message();
        while (group.next()) {
            if (group.tag() == 1 && group.wire_type() == protozero::pbf_wire_type::length_delimited)
                checkNode(group.get_message(), h, out);
            else if (group.tag() == 2 &&
                     group.wire_type() == protozero::pbf_wire_type::length_delimited)
                checkDense(group.get_message(), h, out);
            else
                group.skip();
        }
    }
}

// Box sides are compared as stored, in nanodegrees; granularity and offsets play no part in them.
void checkHeaderBlock(std::string_view data, OsmDamage& out) {
    protozero::pbf_reader header(data.data(), data.size());
    while (header.next(1, protozero::pbf_wire_type::length_delimited)) {
        protozero::pbf_reader box = header.get_message();
        while (box.next()) {
            if (box.wire_type() != protozero::pbf_wire_type::varint) {
                box.skip();
                continue;
            }
            const std::int64_t v = box.get_sint64();
            const __int128 limit = box.tag() <= 2 ? kNanoLon : kNanoLat; // left, right: lon
            // One bad side is enough, and it marks the bounds of the whole file, not just this
            // box.
            if (v < -limit || v > limit)
                out.bounds = true;
        }
    }
}

// The block's bytes: stored raw or zlib-packed (as every writer does);
// other packings are left unchecked.
bool unpack(std::string_view blob, std::string* data) {
    // Raw bytes are copied out at once. Packed bytes and their unpacked size are separate fields
    // in either order, so both are gathered before unpacking.
    protozero::pbf_reader reader(blob.data(), blob.size());
    std::int64_t rawSize = -1;
    std::string_view zlib;
    while (reader.next()) {
        switch (reader.tag()) {
        case 1: {
            const auto raw = reader.get_view();
            data->assign(raw.data(), raw.size());
            return true;
        }
        case 2:
            rawSize = reader.get_int32();
            break;
        case 3: {
            const auto z = reader.get_view();
            zlib = std::string_view(z.data(), z.size());
            break;
        }
        default:
            reader.skip();
        }
    }
    // A missing size is still -1 and ends here. The upper limit comes before the resize, so a
    // stated size cannot ask for more than 32 MB.
    if (zlib.empty() || rawSize <= 0 || rawSize > kMaxBlob)
        return false;
    data->resize(static_cast<std::size_t>(rawSize));
    // zlib takes the room available in size and writes back the bytes it produced. A block shorter
    // than announced is refused, or the zeros left by the resize would be parsed as data.
    uLongf size = static_cast<uLongf>(rawSize);
    if (::uncompress(reinterpret_cast<Bytef*>(data->data()), &size,
                     reinterpret_cast<const Bytef*>(zlib.data()),
                     static_cast<uLong>(zlib.size())) != Z_OK ||
        size != static_cast<uLongf>(rawSize))
        return false;
    return true;
}

// The file is a chain of records: a four-byte size, a blob header of that size, then a blob whose
// size the header tells. The three buffers live outside the loop so their memory is used again.
void checkPbf(const QByteArray& path, OsmDamage& out) {
    CFile file(path);
    if (file.fd() < 0)
        return;
    std::string header;
    std::string blob;
    std::string data;
    for (;;) {
        unsigned char size[4];
        // This is also the normal way out, at the end of the file.
        if (!file.readExact(reinterpret_cast<char*>(size), 4))
            return;
        // The size is stored with the highest byte first: bytes 0, 0, 1, 2 give 258.
        const std::uint32_t headerSize = (std::uint32_t{size[0]} << 24) |
                                         (std::uint32_t{size[1]} << 16) |
                                         (std::uint32_t{size[2]} << 8) | size[3];
        if (headerSize > kMaxBlobHeader)
            return;
        header.resize(headerSize);
        if (!file.readExact(header.data(), headerSize))
            return;
        std::string type;
        std::int64_t dataSize = -1;
        protozero::pbf_reader h(header);
        while (h.next()) {
            if (h.tag() == 1 && h.wire_type() == protozero::pbf_wire_type::length_delimited)
                type = h.get_string();
            else if (h.tag() == 3 && h.wire_type() == protozero::pbf_wire_type::varint)
                dataSize = h.get_int32();
            else
                h.skip();
        }
        // Without a usable size the start of the next record cannot be found, so the walk ends.
        if (dataSize < 0 || dataSize > kMaxBlob)
            return;
        blob.resize(static_cast<std::size_t>(dataSize));
        // The blob is read before its type is looked at: even one of no interest must be passed
        // for the next size to be read from the right place.
        if (!file.readExact(blob.data(), blob.size()))
            return;
        if (type != "OSMData" && type != "OSMHeader")
            continue;
        // Only this block goes unchecked; the file already stands at the next record.
        if (!unpack(blob, &data))
            continue;
        if (type == "OSMData")
            checkDataBlock(data, out);
        else
            checkHeaderBlock(data, out);
    }
}

// ---- .osm ------------------------------------------------------------------

// A coordinate text the reader takes as a number but that names no place
// ("1e308", "-1e400", "95.5"). Texts that are no number at all make the
// reader refuse the file, and stay its business.
bool damagedText(const char* text, bool latitude) {
    // from_chars does not depend on the locale. "1e308" still fits a double and fails the range
    // test at the end, while "-1e400" does not fit and leaves v untouched, so only its text can
    // decide.
    const char* end = text + std::strlen(text);
    double v = 0;
    const auto [rest, ec] = std::from_chars(text, end, v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to tell from 0 is a place on the equator; too large is not.
        const char* e = std::strpbrk(text, "eE");
        // "1e-400" has a minus after the e and is no damage; "1e400" is.
        return !(e && e[1] == '-');
    }
    if (ec != std::errc() || rest != end)
        return false;
    return latitude ? !validLatitude(v) : !validLongitude(v);
}

// Called by expat for each opening tag. attrs is a flat list of name, value, name, value, ended by
// a null.
void XMLCALL xmlStart(void* data, const XML_Char* name, const XML_Char** attrs) {
    auto& out = *static_cast<OsmDamage*>(data);
    const bool node = std::strcmp(name, "node") == 0;
    if (!node && std::strcmp(name, "bounds") != 0)
        return;
    // The id may come after the coordinates, so the verdict waits until all attributes are read.
    std::int64_t id = 0;
    bool damaged = false;
    for (const XML_Char** a = attrs; a[0] && a[1]; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (std::strcmp(key, "id") == 0)
            std::from_chars(value, value + std::strlen(value), id);
        else if (std::strcmp(key, node ? "lat" : "minlat") == 0 ||
                 (!node && std::strcmp(key, "maxlat") == 0))
            damaged = damaged || damagedText(value, true);
        else if (std::strcmp(key, node ? "lon" : "minlon") == 0 ||
                 (!node && std::strcmp(key, "maxlon") == 0))
            damaged = damaged || damagedText(value, false);
    }
    if (damaged && node)
        out.nodes.insert(id);
    else if (damaged)
        out.bounds = true;
}

void checkXml(const QByteArray& path, COsmCoordinateCheck::Compression compression,
              OsmDamage& out) {
    CFile file(path);
    if (file.fd() < 0)
        return;
    const osmium::io::file_compression packing =
        compression == COsmCoordinateCheck::Compression::Gzip ? osmium::io::file_compression::gzip
        : compression == COsmCoordinateCheck::Compression::Bzip2
            ? osmium::io::file_compression::bzip2
            : osmium::io::file_compression::none;
    // The deleter frees the parser on every way out, also when the decompressor throws.
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                        &XML_ParserFree);
    if (!parser)
        return;
    XML_SetUserData(parser.get(), &out);
    XML_SetStartElementHandler(parser.get(), &xmlStart);
    try {
        // From here the decompressor owns the descriptor; without the release CFile would close it
        // as well.
        const auto reader =
            osmium::io::CompressionFactory::instance().create_decompressor(packing, file.release());
        for (;;) {
            const std::string chunk = reader->read();
            // An empty chunk is the end of the data. It is still handed to expat, flagged as last,
            // so that the document is finished.
            const bool last = chunk.empty();
            if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(chunk.size()), last) !=
                    XML_STATUS_OK ||
                last)
                break;
        }
        reader->close();
    } catch (const std::exception&) {
        // The reader that follows says what is wrong with the file.
    }
}

} // namespace

namespace COsmCoordinateCheck {

// The poles themselves are places: 90 and -90 pass.
bool validLatitude(double degrees) {
    return std::isfinite(degrees) && std::fabs(degrees) <= 90;
}

bool validLongitude(double degrees) {
    return std::isfinite(degrees) && std::fabs(degrees) <= 180;
}

// The result is declared outside the try, so what was found before an exception is still returned.
// Compression matters only for XML; .pbf blocks carry their own packing.
OsmDamage check(const QByteArray& path, Format format, Compression compression) {
    OsmDamage out;
    try {
        if (format == Format::Pbf)
            checkPbf(path, out);
        else
            checkXml(path, compression, out);
    } catch (const std::exception&) {
        // A block protozero cannot take: the reader that follows refuses it.
    }
    return out;
}

} // namespace COsmCoordinateCheck
