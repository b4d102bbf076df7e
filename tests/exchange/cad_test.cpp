// STEP and IGES: the fitted B-spline surfaces, their deviation from the surfaces they stand for,
// and the sewn shells, read back with OpenCASCADE's readers.

#include "tests/exchange/exchange_fixture.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <IGESControl_Reader.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <random>

#include "exchange/brep.h"
#include "exchange/objects.h"

namespace orvex::testing {
namespace {

// A failed read is recorded by EXPECT and the function still returns a shape, since ASSERT cannot
// be used in a function with a result. The counts that callers make afterwards then fail too.
// Several transferred roots come back joined in one compound.
TopoDS_Shape ReadStep(const std::string &path) {
    STEPControl_Reader reader;
    EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    return reader.OneShape();
}

// The map takes a shape once whatever its orientation, so an edge that two faces share counts
// once: a sewn box gives 12 edges, while six unsewn squares would give 24. Exploring without the
// map would count every use.
int Count(const TopoDS_Shape &shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map.Extent();
}

// Edges of the shape that bound one face only (degenerate edges, of point-shaped sides, aside).
int FreeEdges(const TopoDS_Shape &shape) {
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    // Each edge is mapped to the distinct faces around it. A count other than two makes it free,
    // so an edge where three faces meet is counted as well as one on an open border.
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    int free = 0;
    // OpenCASCADE's indexed maps count from 1 up to and including Extent().
    for (int i = 1; i <= faces.Extent(); ++i)
        if (!BRep_Tool::Degenerated(TopoDS::Edge(faces.FindKey(i))) &&
            faces.FindFromIndex(i).Extent() != 2)
            ++free;
    return free;
}

TEST_F(ExportTest, AFlatSquareReadsBackAsOnePlanarFaceWithTheSquaresCorners) {
    FlatSquare(kSurfaceRegular, {10, 20, 5}, 100);
    // Taken after the square is built and before the export, so that the comparison below shows
    // the export left the arena as it was, byte for byte.
    const std::vector<uint8_t> before = ArenaBytes();
    const ExportReport report = ExportDesign(File("square.step"), ExportFormat::Step, {});
    ASSERT_TRUE(report.written) << report.message;
    EXPECT_EQ(report.surfaces, 1);
    EXPECT_LT(report.deviation, kFitDeviation);
    EXPECT_EQ(ArenaBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");

    const TopoDS_Shape shape = ReadStep(File("square.step"));
    ASSERT_EQ(Count(shape, TopAbs_FACE), 1);
    TopExp_Explorer face(shape, TopAbs_FACE);
    const opencascade::handle<Geom_Surface> surface =
        BRep_Tool::Surface(TopoDS::Face(face.Current()));
    // The face carries a fitted B-spline rather than a plane entity, so flatness is tested by
    // geometry, within 1e-6, and not by the surface's type.
    EXPECT_TRUE(GeomLib_IsPlanarSurface(surface, 1e-6).IsPlanar());
    std::vector<Vec3> corners;
    // The explorer comes to a corner once for each edge that uses it, so the list holds repeats in
    // no promised order. The check below therefore looks for each wanted corner instead of
    // comparing lists.
    for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
        corners.push_back({p.X(), p.Y(), p.Z()});
    }
    for (const Vec3 want :
         {Vec3{10, 20, 5}, Vec3{110, 20, 5}, Vec3{110, 120, 5}, Vec3{10, 120, 5}}) {
        bool found = false;
        for (const Vec3 c : corners)
            found = found || Norm(c - want) < 1e-3;
        EXPECT_TRUE(found) << want.x << ", " << want.y << ", " << want.z;
    }
}

// A fit's parameters are rac and rbd; at random parameters it lies within the allowance of S.
struct FitCase {
    const char *name;
    // A function rather than a finished surface: the table is built before any test runs, while
    // the surface has to be made in the arena set up for its own case.
    uint32_t (*make)();
};
const FitCase kFitCases[] = {
    {"regular roof", [] { return Roof(kSurfaceRegular); }},
    {"constant deviated roof", [] { return Roof(kSurfaceConstantDeviated); }},
    {"three-sided", [] { return Triangle(kSurfaceRegular); }},
    {"three-sided constant deviated", [] { return Triangle(kSurfaceConstantDeviated); }},
    {"two-sided", [] { return Lens(kSurfaceRegular); }},
    {"two-sided constant deviated", [] { return Lens(kSurfaceConstantDeviated); }},
};

TEST_F(ExportTest, FittedSurfacesStayWithinTheAllowanceAtRandomParameters) {
    for (const FitCase &c : kFitCases) {
        SCOPED_TRACE(c.name);
        InitArena();
        Handle surface;
        surface = c.make();
        const WorldFrame world;
        const FittedSurface fit = FitSurface(surface);
        EXPECT_LT(fit.deviation, kFitDeviation);
        const SurfaceWalk walk(surface);
        // The fixed seed draws the same parameters on every run, so a failure can be repeated.
        std::mt19937 random(23);
        std::uniform_real_distribution<double> unit(0, 1);
        double most = 0;
        for (int i = 0; i < 1000; ++i) {
            const double rac = unit(random);
            const double rbd = unit(random);
            const gp_Pnt p = fit.surface->Value(rac, rbd);
            // Both points are taken at the same rac and rbd, not at the nearest place. A fit of
            // the right shape whose parameters had slid along the surface would still fail.
            most = std::max(most, Norm(Vec3{p.X(), p.Y(), p.Z()} - walk.PointAt(rac, rbd)));
        }
        EXPECT_LE(most, kFitDeviation);
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(ExportTest, ABoxBodyIsAClosedSolidInStepAndIges) {
    BoxBody({0, 0, 0}, 40, true);
    ASSERT_TRUE(ExportDesign(File("box.step"), ExportFormat::Step, {}).written);
    const TopoDS_Shape step = ReadStep(File("box.step"));
    EXPECT_EQ(Count(step, TopAbs_SOLID), 1);
    EXPECT_EQ(Count(step, TopAbs_FACE), 6);
    // Six faces of four sides have 24 sides; sewn in pairs they leave 12 edges.
    EXPECT_EQ(Count(step, TopAbs_EDGE), 12);
    EXPECT_EQ(FreeEdges(step), 0);
    // Outward: the solid's volume is positive, and more than the cube's by the bowed edge.
    GProp_GProps volume;
    BRepGProp::VolumeProperties(step, volume);
    // With no density given, Mass() is the volume itself, here to exceed 64000. Faces turned
    // inward would make it negative.
    EXPECT_GT(volume.Mass(), 40.0 * 40 * 40);

    ASSERT_TRUE(ExportDesign(File("box.igs"), ExportFormat::Iges, {}).written);
    IGESControl_Reader iges;
    ASSERT_EQ(iges.ReadFile(File("box.igs").c_str()), IFSelect_RetDone);
    iges.TransferRoots();
    const TopoDS_Shape back = iges.OneShape();
    // No solid is asked of the IGES file: six faces without a free edge show that the shell is
    // closed.
    EXPECT_EQ(Count(back, TopAbs_FACE), 6);
    EXPECT_EQ(FreeEdges(back), 0);
}

TEST_F(ExportTest, AThreeSidedBodyIsAClosedSolidWithItsPointShapedSidesDegenerate) {
    TetrahedronBody(40);
    ASSERT_TRUE(ExportDesign(File("tetra.step"), ExportFormat::Step, {}).written);
    const TopoDS_Shape step = ReadStep(File("tetra.step"));
    EXPECT_EQ(Count(step, TopAbs_SOLID), 1);
    EXPECT_EQ(Count(step, TopAbs_FACE), 4);
    EXPECT_EQ(FreeEdges(step), 0);
    int degenerate = 0;
    // Degenerate edges are what FreeEdges passes over, as such an edge has no neighbouring face to
    // be sewn to. Finding at least one here shows that this exemption was really needed.
    for (TopExp_Explorer e(step, TopAbs_EDGE); e.More(); e.Next())
        degenerate += BRep_Tool::Degenerated(TopoDS::Edge(e.Current())) ? 1 : 0;
    EXPECT_GT(degenerate, 0);
}

TEST_F(ExportTest, SurfacesSharingAMarginShareItsEdgeAndKeepTheirColours) {
    // Two squares side by side over one shared line, the second one red.
    Square q;
    Handle e;
    e = NewEndDot({200, 0, 0});
    Handle f;
    f = NewEndDot({200, 100, 0});
    Handle ab, cb, dc, ad, be, fe, cf;
    ab = NewLineBetween(q.a, q.b);
    cb = NewLineBetween(q.c, q.b);
    dc = NewLineBetween(q.d, q.c);
    ad = NewLineBetween(q.a, q.d);
    be = NewLineBetween(q.b, e);
    fe = NewLineBetween(f, e);
    cf = NewLineBetween(q.c, f);
    BendLine(dc, {33, 110, 10}, {67, 110, 10});
    NewSurfaceOver({{{ab}}, {{cb}}, {{dc}}, {{ad}}}, kSurfaceRegular);
    Handle red;
    // cb is the very line that closes the first square, handed over again as the fourth side.
    // Sharing it is what gives 4 + 4 - 1 = 7 edges below.
    red = NewSurfaceOver({{{be}}, {{fe}}, {{cf}}, {{cb}}}, kSurfaceRegular);
    // Red is left at its default, so the expected colour is 204, 0, 0 and not 255, 0, 0.
    Surface{red}.SetColourGreen(0);
    Surface{red}.SetColourBlue(0);
    ASSERT_TRUE(ExportDesign(File("two.step"), ExportFormat::Step, {}).written);

    STEPCAFControl_Reader reader;
    // Must come before Transfer, which carries colours into the document only in this mode.
    reader.SetColorMode(true);
    ASSERT_EQ(reader.ReadFile(File("two.step").c_str()), IFSelect_RetDone);
    opencascade::handle<TDocStd_Document> doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    ASSERT_TRUE(reader.Transfer(doc));
    const opencascade::handle<XCAFDoc_ShapeTool> shapes =
        XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    const opencascade::handle<XCAFDoc_ColorTool> colours =
        XCAFDoc_DocumentTool::ColorTool(doc->Main());
    TDF_LabelSequence roots;
    shapes->GetFreeShapes(roots);
    // The file may give one root or several. Gathered in one compound, they let Count see an edge
    // shared between roots as a single edge.
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (int i = 1; i <= roots.Length(); ++i)
        builder.Add(all, shapes->GetShape(roots.Value(i)));
    EXPECT_EQ(Count(all, TopAbs_FACE), 2);
    EXPECT_EQ(Count(all, TopAbs_EDGE), 7);
    std::vector<std::array<int, 3>> seen;
    for (TopExp_Explorer face(all, TopAbs_FACE); face.More(); face.Next()) {
        Quantity_Color c;
        ASSERT_TRUE(colours->GetColor(face.Current(), XCAFDoc_ColorSurf, c));
        double r, g, b;
        // Quantity_Color keeps linear values, so sRGB has to be asked for: 204 is 0.8 in sRGB but
        // about 0.604 in linear terms, which would read as 154.
        c.Values(r, g, b, Quantity_TOC_sRGB);
        seen.push_back(
            {int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255))});
    }
    // Sorted because the order of the faces in the file is not part of what is tested.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::array<int, 3>>{{204, 0, 0}, {204, 204, 204}}));
    XCAFApp_Application::GetApplication()->Close(doc);
}

TEST_F(ExportTest, FreeLinesBecomeCurvesThroughTheirShape) {
    for (const bool elliptic : {false, true}) {
        SCOPED_TRACE(elliptic ? "half-ellipse" : "curve");
        InitArena();
        Handle a;
        a = NewEndDot({0, 0, 0});
        Handle b;
        b = NewEndDot({60, 0, 0});
        Handle line;
        line = NewLineBetween(a, b);
        // Elliptic over section ends above both ends: the half-ellipse of half-axes 30 and 20.
        if (elliptic) {
            BendLine(line, {0, 40, 0}, {60, 40, 0});
            Linecurve{line}.SetMode(kModeElliptic);
        } else {
            BendLine(line, {20, 30, 0}, {40, 30, 0});
        }
        ASSERT_TRUE(ExportDesign(File("line.step"), ExportFormat::Step, {}).written);
        const TopoDS_Shape shape = ReadStep(File("line.step"));
        ASSERT_EQ(Count(shape, TopAbs_EDGE), 1);
        TopExp_Explorer edge(shape, TopAbs_EDGE);
        double first, last;
        const opencascade::handle<Geom_Curve> curve =
            BRep_Tool::Curve(TopoDS::Edge(edge.Current()), first, last);
        const CurveShape shapeOf = LineShape(Linecurve{line});
        // The step is 1/16, exact in binary, so the loop reaches r = 1 itself and tests 17 points,
        // both ends included.
        for (double r = 0; r <= 1; r += 0.0625) {
            const Vec3 x = EvaluateCurve(shapeOf, r).x;
            if (elliptic) {
                // This checks the reference curve, not the file: the end (0, 0) gives 1 + 0 and
                // the top (30, 20) gives 0 + 1. The projection below then holds the exported curve
                // to that reference.
                EXPECT_NEAR(std::pow((x.x - 30) / 30, 2) + std::pow(x.y / 20, 2), 1, 1e-9);
            }
            // The nearest point is used because the exported curve's parameter need not run like
            // r.
            GeomAPI_ProjectPointOnCurve onCurve(gp_Pnt(x.x, x.y, x.z), curve);
            EXPECT_LT(onCurve.LowerDistance(), 0.005) << r;
        }
    }
}

// A surface curve has no closed form: its polyline is its walk's samples. Over a flat adjustable
// surface in the curve's own plane it runs along its base curve.
TEST_F(ExportTest, AFreeSurfaceCurveBecomesACurveThroughItsWalk) {
    Handle a;
    a = NewEndDot({0, 0, 0});
    Handle b;
    b = NewEndDot({60, 0, 0});
    Handle line;
    line = NewLineBetween(a, b);
    BendLine(line, {20, 30, 0}, {40, 30, 0});
    Linecurve{line}.SetMode(kModeSurfaceOverCurvePending);
    ASSERT_TRUE(ExportDesign(File("sc.step"), ExportFormat::Step, {}).written);
    // The check the curve was waiting for is the export's to put back.
    EXPECT_EQ(Linecurve{line}.Mode(), kModeSurfaceOverCurvePending);
    const TopoDS_Shape shape = ReadStep(File("sc.step"));
    ASSERT_EQ(Count(shape, TopAbs_EDGE), 1);
    TopExp_Explorer edge(shape, TopAbs_EDGE);
    double first, last;
    const opencascade::handle<Geom_Curve> curve =
        BRep_Tool::Curve(TopoDS::Edge(edge.Current()), first, last);
    // The line's own shape serves as reference, which holds only because the surface is flat and
    // lies in the curve's plane.
    const CurveShape base = LineShape(Linecurve{line});
    double most = 0;
    for (double r = 0; r <= 1; r += 0.0625) {
        const Vec3 x = EvaluateCurve(base, r).x;
        GeomAPI_ProjectPointOnCurve onCurve(gp_Pnt(x.x, x.y, x.z), curve);
        // Only the largest distance is kept, so a bad curve gives one failure showing its worst
        // point's distance instead of up to 17.
        most = std::max(most, onCurve.LowerDistance());
    }
    EXPECT_LT(most, 0.02);
}

} // namespace
} // namespace orvex::testing
