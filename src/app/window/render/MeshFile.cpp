/*
 * Reads a model from text made of "corner X Y Z" and "face A B C ..." lines and turns it into
 * triangles for drawing. ParseMeshModel checks each line as it goes and throws at the first fault,
 * giving the file's name and mostly the line too. A face may name only corners written above it,
 * so in a parsed model every index is valid, and Triangles relies on that without checking again.
 */
#include "app/window/render/MeshFile.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/core/DataFile.h"

namespace furrow {

namespace {

// No model of the game comes near this; a file past it is not a model.
constexpr size_t kMaxCorners = 100000;

// The words are views into the line, so the text must outlive them. Counting \r as a blank lets
// files with Windows line ends through.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Turns words into values, or throws naming the file and line. It holds the name by reference, so
// it must not outlive it.
class LineReader {
public:
    LineReader(const std::string& name, int line) : name_(name), line_(line) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    float Number(std::string_view word) const {
        float value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word has to be used up, so "1.5x" fails. from_chars accepts "inf" and "nan",
        // which is why finiteness is checked as well.
        if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            Fail("\"" + std::string(word) + "\" is not a number");
        }
        return value;
    }

    // Takes the file's count from 1 to an index from 0: with three corners so far "3" gives 2,
    // while "0" and "4" fail.
    int CornerNumber(std::string_view word, size_t cornersSoFar) const {
        int value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail("\"" + std::string(word) + "\" is not a corner number");
        }
        if (value < 1 || static_cast<size_t>(value) > cornersSoFar) {
            Fail("corner " + std::string(word) + " is not one of the " + std::to_string(cornersSoFar) +
                 " corners written above it (they are numbered from 1)");
        }
        return value - 1;
    }

private:
    const std::string& name_;
    int line_;
};

Vector3 FaceNormal(const MeshModel& model, const std::vector<int>& face) {
    // Newell's sum: the polygon's area vector, sound for any planar polygon.
    Vector3 normal{};
    // The sum's length is twice the face's area. A unit square running counter-clockwise as seen
    // from +z gives (0, 0, 2), so the order of the corners decides which side faces out.
    for (size_t i = 0; i < face.size(); ++i) {
        Vector3 a = model.corners[face[i]], b = model.corners[face[(i + 1) % face.size()]];
        normal += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return normal;
}

}  // namespace

MeshModel ParseMeshModel(std::string_view text, const std::string& name) {
    MeshModel model;
    int lineNumber = 0;
    size_t at = 0;
    // A last line without a newline is read too, because end then becomes the text's size and the
    // next start lies past it. Empty text makes one pass and ends at the "no faces" error.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Cut before the split, so a comment may follow a statement on its line.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        LineReader reader(name, lineNumber);
        if (words[0] == "corner") {
            if (words.size() != 4) reader.Fail("a corner is \"corner X Y Z\"");
            if (model.corners.size() == kMaxCorners) reader.Fail("more than " + std::to_string(kMaxCorners) + " corners");
            model.corners.push_back({reader.Number(words[1]), reader.Number(words[2]), reader.Number(words[3])});
        } else if (words[0] == "face") {
            if (words.size() < 4) reader.Fail("a face names at least three corners");
            std::vector<int> face;
            for (size_t i = 1; i < words.size(); ++i) face.push_back(reader.CornerNumber(words[i], model.corners.size()));
            // Such a face would have no direction to take a normal from.
            if (FaceNormal(model, face).Length() < 1e-9f) reader.Fail("the face has no area (its corners are in a line)");
            model.faces.push_back(std::move(face));
        } else {
            reader.Fail("unknown statement \"" + std::string(words[0]) + "\" (expected corner or face)");
        }
    }
    if (model.faces.empty()) throw std::runtime_error(name + ": no faces (a model needs at least one \"face\" line)");
    return model;
}

MeshModel ReadMeshModel(const std::filesystem::path& file, const std::string& name,
                        const std::filesystem::path& folder) {
    DataFileRead read = ReadDataFile(file, name, kMaxMeshFileBytes, folder);
    if (!read.bytes) throw std::runtime_error(read.fault);
    return ParseMeshModel(*read.bytes, name);
}

// Corners are repeated for each triangle instead of shared, so with flat shading one corner can
// carry a different normal in each face.
std::vector<MeshVertex> MeshModel::Triangles(bool smooth) const {
    std::vector<Vector3> faceNormals, cornerNormals(corners.size());
    for (const auto& face : faces) {
        faceNormals.push_back(FaceNormal(*this, face));
        // The normals are added at full length, so a large face pulls a shared corner's normal
        // more than a small one.
        for (int corner : face) cornerNormals[corner] += faceNormals.back();
    }
    std::vector<MeshVertex> triangles;
    for (size_t f = 0; f < faces.size(); ++f) {
        const std::vector<int>& face = faces[f];
        Vector3 flat = faceNormals[f].Normalized();
        auto vertex = [&](int corner) {
            Vector3 normal = smooth ? cornerNormals[corner].Normalized() : flat;
            return MeshVertex{corners[corner], normal};
        };
        // A fan from the first corner: face 0 1 2 3 becomes 0 1 2 and 0 2 3, in the face's own
        // winding. It fits convex faces.
        for (size_t i = 1; i + 1 < face.size(); ++i) {
            triangles.insert(triangles.end(), {vertex(face[0]), vertex(face[i]), vertex(face[i + 1])});
        }
    }
    return triangles;
}

}  // namespace furrow
