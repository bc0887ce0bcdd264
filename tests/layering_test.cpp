// The layers depend one way only: app on controls, controls on the platform, and within the
// platform the control host on drawing and files. The libraries' include paths keep most wrong
// turns from compiling, but a relative path or the source root reaches anything, so every
// include of the tree is checked here.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>

namespace vl {
namespace {

struct Layer {
    const char* folder;
    // The layers below this one that it may include, besides itself.
    std::array<const char*, 4> below;
};

constexpr std::array<Layer, 5> kLayers{{
    {.folder = "app", .below = {"controls", "platform/host", "platform/drawing", "platform/files"}},
    {.folder = "controls", .below = {"platform/host", "platform/drawing", "platform/files"}},
    {.folder = "platform/host", .below = {"platform/drawing", "platform/files"}},
    {.folder = "platform/drawing", .below = {}},
    {.folder = "platform/files", .below = {}},
}};

// Where a quoted include is looked for after the including file's own folder: the source root
// and the folder each platform library exports.
constexpr std::array<const char*, 4> kIncludeRoots{"", "platform/host", "platform/drawing", "platform/files"};

const Layer* LayerOf(const QString& relativePath) {
    for (const Layer& layer : kLayers) {
        if (relativePath.startsWith(QLatin1String(layer.folder) + QLatin1Char('/'))) return &layer;
    }
    return nullptr;
}

bool MayInclude(const Layer& from, const Layer& to) {
    if (&from == &to) return true;
    for (const char* b : from.below) {
        if (b && QLatin1String(b) == QLatin1String(to.folder)) return true;
    }
    return false;
}

// The file a quoted include names, relative to the root, or empty when it is none of ours.
QString Resolve(const QDir& root, const QString& includer, const QString& name) {
    QStringList candidates{QFileInfo(root.filePath(includer)).dir().filePath(name)};
    for (const char* r : kIncludeRoots)
        candidates.append(root.filePath(QDir(QLatin1String(r)).filePath(name)));
    for (const QString& c : candidates) {
        const QString canonical = QFileInfo(c).canonicalFilePath();
        if (!canonical.isEmpty()) return root.relativeFilePath(canonical);
    }
    return {};
}

// Every include in the tree under `rootPath` that points to a layer the includer may not use,
// as "file:line includes target".
QStringList UpwardIncludes(const QString& rootPath) {
    const QDir root(QFileInfo(rootPath).canonicalFilePath());
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList found;
    for (const Layer& layer : kLayers) {
        QDirIterator it(root.filePath(QLatin1String(layer.folder)), {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = root.relativeFilePath(it.next());
            // A file of a nested layer is checked as that layer, when its folder comes round.
            if (LayerOf(file) != &layer) continue;
            QFile f(root.filePath(file));
            if (!f.open(QIODevice::ReadOnly)) {
                found.append(file + QStringLiteral(": unreadable"));
                continue;
            }
            int lineNo = 0;
            while (!f.atEnd()) {
                ++lineNo;
                const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
                if (!m.hasMatch()) continue;
                const QString target = Resolve(root, file, m.captured(1));
                const Layer* to = LayerOf(target);
                if (to && !MayInclude(layer, *to))
                    found.append(QStringLiteral("%1:%2 includes %3").arg(file).arg(lineNo).arg(target));
            }
        }
    }
    return found;
}

TEST(Layering, NoFileOfTheProgramIncludesALayerAboveItsOwn) {
    EXPECT_EQ(UpwardIncludes(QStringLiteral(VORLUND_SOURCE_DIR)).join('\n').toStdString(), "");
}

struct Planted {
    const char* file;
    const char* include;
    bool rejected;
};

class PlantedInclude : public ::testing::TestWithParam<Planted> {};

// A small tree with one header in each layer, and one file planted into it.
TEST_P(PlantedInclude, IsJudgedByTheLayersItJoins) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    auto write = [&](const QString& path, const QByteArray& text) {
        ASSERT_TRUE(root.mkpath(QFileInfo(path).path()));
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("app/window.h", "#pragma once\n");
    write("controls/button/button.h", "#pragma once\n");
    write("platform/host/form.h", "#pragma once\n");
    write("platform/drawing/surface.h", "#pragma once\n");
    write("platform/files/safe_file.h", "#pragma once\n");
    ASSERT_EQ(UpwardIncludes(dir.path()), QStringList());

    const Planted p = GetParam();
    write(p.file, QByteArray("#include <QString>\n\n#include \"") + p.include + "\"\n");
    const QStringList found = UpwardIncludes(dir.path());
    if (p.rejected) {
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found[0].startsWith(QLatin1String(p.file) + QStringLiteral(":3 includes ")))
            << found[0].toStdString();
    } else {
        EXPECT_EQ(found, QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Layering, PlantedInclude,
                         ::testing::Values(
                             // upwards
                             Planted{"platform/drawing/region.cpp", "form.h", true},
                             Planted{"platform/files/codepage.cpp", "controls/button/button.h", true},
                             Planted{"platform/host/theme.cpp", "../../app/window.h", true},
                             Planted{"controls/button/styles/style1.cpp", "app/window.h", true},
                             Planted{"controls/progressbar/draw.cpp", "../../app/window.h", true},
                             // sideways, between libraries that do not link each other
                             Planted{"platform/drawing/region.cpp", "safe_file.h", true},
                             Planted{"platform/files/codepage.cpp", "surface.h", true},
                             // downwards and within a layer
                             Planted{"platform/host/theme.cpp", "surface.h", false},
                             Planted{"platform/host/theme.cpp", "form.h", false},
                             Planted{"controls/button/tooltip.cpp", "form.h", false},
                             Planted{"controls/button/tooltip.cpp", "button.h", false},
                             Planted{"app/main.cpp", "controls/button/button.h", false},
                             Planted{"app/main.cpp", "safe_file.h", false},
                             // a header none of the layers has, such as a generated one
                             Planted{"app/main.cpp", "missing.h", false}));

}  // namespace
}  // namespace vl
