// STL, OBJ and glTF: tessellation to the chordal tolerance, watertight meshes across shared
// margins, normals, groups and writings.

#include "tests/exchange/exchange_fixture.h"

#include <BRep_Tool.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWObj_CafReader.hxx>
#include <cstring>
#include <set>
#include <sstream>

#include "exchange/mesh.h"
#include "exchange/occt.h"

namespace orvex::testing {
namespace {

using Point = std::array<float, 3>;
using Triangles = std::vector<std::array<Point, 3>>;

// The triangles of a binary STL file, checking its layout.
Triangles ReadBinaryStl(const std::string &path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_GE(bytes.size(), 84u);
    uint32_t n = 0;
    std::memcpy(&n, bytes.data() + 80, 4);
    EXPECT_EQ(bytes.size(), 84u + 50u * n);
    Triangles out(n);
    for (uint32_t i = 0; i < n && 84u + 50u * (i + 1) <= bytes.size(); ++i)
        std::memcpy(out[i].data(), bytes.data() + 84 + 50 * i + 12, 36);
    return out;
}

// Every edge of the triangles, between welded points, walked once each way: a closed,
// consistently turned surface. Returns the enclosed volume's sign times its size.
double ExpectClosed(const Triangles &triangles) {
    std::map<std::pair<Point, Point>, int> walked;
    double volume = 0;
    for (const auto &t : triangles) {
        for (int e = 0; e < 3; ++e)
            ++walked[{t[e], t[(e + 1) % 3]}];
        const Vec3 a{t[0][0], t[0][1], t[0][2]}, b{t[1][0], t[1][1], t[1][2]},
            c{t[2][0], t[2][1], t[2][2]};
        volume += DotProduct(a, Cross(b, c)) / 6;
    }
    int open = 0;
    for (const auto &[edge, count] : walked) {
        const auto back = walked.find({edge.second, edge.first});
        if (count != 1 || back == walked.end() || back->second != 1)
            ++open;
    }
    EXPECT_EQ(open, 0);
    return volume;
}

TEST_F(ExportTest, ABoxBodyGivesAWatertightStlFacingOut) {
    for (const bool bent : {false, true}) {
        SCOPED_TRACE(bent);
        InitArena();
        BoxBody({0, 0, 0}, 40, bent);
        const ExportReport report = ExportDesign(File("box.stl"), ExportFormat::Stl, {});
        ASSERT_TRUE(report.written) << report.message;
        const Triangles triangles = ReadBinaryStl(File("box.stl"));
        EXPECT_EQ(int32_t(triangles.size()), report.triangles);
        const double volume = ExpectClosed(triangles);
        if (bent)
            EXPECT_GT(volume, 40.0 * 40 * 40);
        else
            EXPECT_NEAR(volume, 40.0 * 40 * 40, 1e-6 * 64000);
    }
}

TEST_F(ExportTest, AThreeSidedBodyGivesAWatertightStlToo) {
    TetrahedronBody(40);
    const ExportReport report = ExportDesign(File("tetra.stl"), ExportFormat::Stl, {});
    ASSERT_TRUE(report.written) << report.message;
    // More than the flat tetrahedron's volume: its bowed edge bulges two faces out.
    EXPECT_GT(ExpectClosed(ReadBinaryStl(File("tetra.stl"))), 40.0 * 40 * 40 / 6);
}

TEST_F(ExportTest, CurvedSurfacesMeetAtTheSameVerticesAndHoldTheTolerance) {
    // Two roofs sharing their curved margin: the second is the first mirrored across it.
    Square q;
    Handle e;
    e = NewEndDot({0, -100, 0});
    Handle f;
    f = NewEndDot({100, -100, 0});
    Handle ab, cb, dc, ad, fb, ef, ea;
    ab = NewLineBetween(q.a, q.b);
    cb = NewLineBetween(q.c, q.b);
    dc = NewLineBetween(q.d, q.c);
    ad = NewLineBetween(q.a, q.d);
    fb = NewLineBetween(f, q.b);
    ef = NewLineBetween(e, f);
    ea = NewLineBetween(e, q.a);
    BendLine(ab, {20, 0, 40}, {80, 0, 40});
    Handle first;
    first = NewSurfaceOver({{{ab}}, {{cb}}, {{dc}}, {{ad}}}, kSurfaceRegular);
    Handle second;
    second = NewSurfaceOver({{{ef}}, {{fb}}, {{ab}}, {{ea}}}, kSurfaceRegular);
    for (const double tolerance : {0.05, 0.01}) {
        SCOPED_TRACE(tolerance);
        std::vector<MeshPart> parts = MeshObjects(GatherExport(ExportScope::All), tolerance, [] {});
        ASSERT_EQ(parts.size(), 2u);
        // The points of each part on the shared line, which lies in the plane y = 0.
        std::set<std::array<double, 3>> onShared[2];
        for (int p = 0; p < 2; ++p)
            for (const Vec3 v : parts[p].points)
                if (v.y == 0)
                    onShared[p].insert({v.x, v.y, v.z});
        EXPECT_EQ(onShared[0], onShared[1]);
        EXPECT_GT(onShared[0].size(), 10u);
        // Triangle centres lie within the tolerance of the surface: the nearest point of a
        // coarse grid, then of ever finer ones around it.
        const WorldFrame world;
        for (int p = 0; p < 2; ++p) {
            const SurfaceWalk walk(p == 0 ? uint32_t(first) : uint32_t(second));
            double most = 0;
            for (size_t t = 0; t < parts[p].triangles.size(); t += 41) {
                const auto &tri = parts[p].triangles[t];
                const Vec3 centre =
                    (parts[p].points[tri[0]] + parts[p].points[tri[1]] + parts[p].points[tri[2]]) /
                    3;
                double rac = 0.5, rbd = 0.5, step = 0.1;
                double nearest = Norm(walk.PointAt(rac, rbd) - centre);
                for (int round = 0; round < 24; ++round) {
                    double bestRac = rac, bestRbd = rbd;
                    for (int i = -5; i <= 5; ++i)
                        for (int j = -5; j <= 5; ++j) {
                            const double r = std::clamp(rac + i * step, 0.0, 1.0);
                            const double b = std::clamp(rbd + j * step, 0.0, 1.0);
                            const double d = Norm(walk.PointAt(r, b) - centre);
                            if (d < nearest) {
                                nearest = d;
                                bestRac = r;
                                bestRbd = b;
                            }
                        }
                    rac = bestRac;
                    rbd = bestRbd;
                    step /= 2;
                }
                most = std::max(most, nearest);
            }
            EXPECT_LT(most, tolerance * 1.01);
        }
    }
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ExportTest, TwoAndThreeSidedSurfacesMeshToTheirCornersWithoutSlivers) {
    for (const bool two : {false, true}) {
        SCOPED_TRACE(two ? "two-sided" : "three-sided");
        InitArena();
        if (two)
            Lens(kSurfaceRegular);
        else
            Triangle(kSurfaceRegular);
        const std::vector<MeshPart> parts =
            MeshObjects(GatherExport(ExportScope::All), 0.05, [] {});
        ASSERT_EQ(parts.size(), 1u);
        // Every triangle has an area: none has collapsed onto the point-shaped side.
        for (const auto &t : parts[0].triangles) {
            const Vec3 n = Cross(parts[0].points[t[1]] - parts[0].points[t[0]],
                                 parts[0].points[t[2]] - parts[0].points[t[0]]);
            EXPECT_GT(Norm(n), 1e-9);
        }
        // The mesh is one piece with its boundary a single loop through the corner dots.
        std::map<std::pair<int32_t, int32_t>, int> edges;
        for (const auto &t : parts[0].triangles)
            for (int e = 0; e < 3; ++e)
                ++edges[{std::min(t[e], t[(e + 1) % 3]), std::max(t[e], t[(e + 1) % 3])}];
        int boundary = 0;
        int inner = 0;
        for (const auto &[edge, count] : edges) {
            EXPECT_LE(count, 2);
            (count == 1 ? boundary : inner) += 1;
        }
        // Euler: V - E + F = 1 for a disc.
        EXPECT_EQ(int(parts[0].points.size()) - boundary - inner + int(parts[0].triangles.size()),
                  1);
    }
}

TEST_F(ExportTest, AFreeSurfaceFacesTheViewer) {
    FlatSquare(kSurfaceRegular);
    for (const double vz : {1.0, -1.0}) {
        SetViewFrame({{1, 0, 0}, {0, vz, 0}, {0, 0, vz}, {0, 0, 0}});
        const std::vector<MeshPart> parts =
            MeshObjects(GatherExport(ExportScope::All), 0.05, [] {});
        ASSERT_EQ(parts.size(), 1u);
        for (const auto &t : parts[0].triangles) {
            const Vec3 n = Cross(parts[0].points[t[1]] - parts[0].points[t[0]],
                                 parts[0].points[t[2]] - parts[0].points[t[0]]);
            EXPECT_GT(n.z * vz, 0);
        }
        for (const Vec3 n : parts[0].normals)
            EXPECT_NEAR(n.z, vz, 1e-9);
    }
}

TEST_F(ExportTest, AWritingIsItsInkPixelsAsSquares) {
    Handle text;
    ASSERT_TRUE(WithRollback([&] {
        text = NewText().off;
        const Text t{text};
        t.SetCorner(0, 10);
        t.SetCorner(1, 20);
        t.SetCorner(2, 0);
        t.SetRowDir(0, 1);
        t.SetColDir(1, -1);
        t.SetPixelSize(2);
        t.SetColourRed(255);
        // Three ink pixels, two of them side by side.
        for (const int32_t v : {-1, -1, 0, -1, 4, 2})
            AppendEntryToLast(text, uint32_t(v));
    }));
    ASSERT_EQ(CheckInvariants(), "");
    const std::vector<MeshPart> parts = MeshObjects(GatherExport(ExportScope::All), 0.05, [] {});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].writing);
    EXPECT_EQ(parts[0].triangles.size(), 6u);
    // The side by side pixels share two corners.
    EXPECT_EQ(parts[0].points.size(), 10u);
    double area = 0;
    for (const auto &t : parts[0].triangles)
        area += Norm(Cross(parts[0].points[t[1]] - parts[0].points[t[0]],
                           parts[0].points[t[2]] - parts[0].points[t[0]])) /
                2;
    EXPECT_NEAR(area, 3 * 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(parts[0].colour.red, 1.0);
    // Not in STEP: a writing alone is nothing to export there.
    const ExportReport step = ExportDesign(File("text.step"), ExportFormat::Step, {});
    EXPECT_FALSE(step.written);
    EXPECT_FALSE(std::filesystem::exists(File("text.step")));
    EXPECT_TRUE(ExportDesign(File("text.stl"), ExportFormat::Stl, {}).written);
}

// The triangulated faces of a mesh file read back, in millimetres with z up.
std::vector<std::vector<Vec3>> FaceNodes(const std::string &path, bool gltf) {
    opencascade::handle<TDocStd_Document> doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    bool read = false;
    if (gltf) {
        RWGltf_CafReader reader;
        reader.SetSystemLengthUnit(0.001);
        reader.SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
        reader.SetDocument(doc);
        read = reader.Perform(path.c_str(), Message_ProgressRange());
    } else {
        RWObj_CafReader reader;
        reader.SetSystemLengthUnit(0.001);
        reader.SetFileLengthUnit(0.001);
        reader.SetDocument(doc);
        read = reader.Perform(path.c_str(), Message_ProgressRange());
    }
    EXPECT_TRUE(read);
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
    std::vector<std::vector<Vec3>> faces;
    for (int i = 1; i <= roots.Length(); ++i) {
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(roots.Value(i));
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location where;
            const opencascade::handle<Poly_Triangulation> mesh =
                BRep_Tool::Triangulation(TopoDS::Face(f.Current()), where);
            std::vector<Vec3> nodes;
            for (int n = 1; mesh && n <= mesh->NbNodes(); ++n) {
                const gp_Pnt p = mesh->Node(n).Transformed(where.Transformation());
                nodes.push_back({p.X(), p.Y(), p.Z()});
            }
            faces.push_back(nodes);
        }
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return faces;
}

// The distance of p from the polyline through the points.
double FromPolyline(Vec3 p, const std::vector<Vec3> &line) {
    double nearest = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 d = line[i + 1] - line[i];
        const double k = std::clamp(DotProduct(p - line[i], d) / DotProduct(d, d), 0.0, 1.0);
        nearest = std::min(nearest, Norm(p - (line[i] + k * d)));
    }
    return nearest;
}

TEST_F(ExportTest, ObjAndGltfOfABoxHaveTheSameVerticesAlongASharedEdgeOnBothSides) {
    Handle body;
    body = BoxBody({0, 0, 0}, 40, true);
    // The bottom red: its colour is the material of its group.
    Surface{Body{body}.Surface(0)}.SetColourGreen(0);
    Surface{Body{body}.Surface(0)}.SetColourBlue(0);
    // The bent edge, which bounds the bottom and the front, densely along its curve.
    const uint32_t bent = Surface{Body{body}.Surface(0)}.Margin(0);
    const CurveShape curve = LineShape(Linecurve{bent});
    std::vector<Vec3> dense;
    for (int i = 0; i <= 4000; ++i)
        dense.push_back(EvaluateCurve(curve, i / 4000.0).x);
    for (const auto &[name, format] :
         {std::pair{"box.obj", ExportFormat::Obj}, std::pair{"box.glb", ExportFormat::Gltf}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ExportDesign(File(name), format, {}).written);
        const std::vector<std::vector<Vec3>> faces =
            FaceNodes(File(name), format == ExportFormat::Gltf);
        ASSERT_EQ(faces.size(), 6u);
        // The faces that hold more of the edge than a corner.
        std::vector<int> along;
        for (const std::vector<Vec3> &nodes : faces) {
            int n = 0;
            for (const Vec3 p : nodes)
                n += FromPolyline(p, dense) < 1e-3 ? 1 : 0;
            if (n > 1)
                along.push_back(n);
        }
        ASSERT_EQ(along.size(), 2u);
        EXPECT_EQ(along[0], along[1]);
        EXPECT_GE(along[0], 10);
    }
    // OBJ names a group for each surface.
    std::ifstream obj(File("box.obj"));
    std::string line;
    int groups = 0;
    while (std::getline(obj, line))
        groups += line.starts_with("g ") || line.starts_with("o ") ? 1 : 0;
    EXPECT_EQ(groups, 6);
    std::ifstream mtl(File("box.mtl"));
    std::set<std::string> diffuse;
    while (std::getline(mtl, line))
        if (line.starts_with("Kd "))
            diffuse.insert(line);
    EXPECT_EQ(diffuse, (std::set<std::string>{"Kd 0.800000 0.000000 0.000000",
                                              "Kd 0.800000 0.800000 0.800000"}));
}

} // namespace
} // namespace orvex::testing
