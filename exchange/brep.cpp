#include "exchange/brep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BSplCLib.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <map>

#include "store/records.h"
#include "view/surface_geometry.h"

namespace orvex {

namespace {

// Surfaces whose margins lie closer than this are sewn together there, in millimetres: room for
// the two fits and for the two surfaces' own samples of the line they share.
constexpr double kSewTolerance = 0.02;
// A fit's side whose points all lie this close together is its point-shaped side.
constexpr double kDegenerateSide = 1e-5;
// The finest fitting grid, in points along either parameter.
constexpr int32_t kMostFitPoints = 257;
// How closely a free line's B-spline curve follows its polyline, which follows the curve as
// closely, in millimetres.
constexpr double kLineFit = 0.001;

gp_Pnt ToPnt(Vec3 p) { return {p.x, p.y, p.z}; }

void ToUnitKnots(const opencascade::handle<Geom_BSplineSurface> &s) {
    TColStd_Array1OfReal u(1, s->NbUKnots());
    s->UKnots(u);
    BSplCLib::Reparametrize(0, 1, u);
    s->SetUKnots(u);
    TColStd_Array1OfReal v(1, s->NbVKnots());
    s->VKnots(v);
    BSplCLib::Reparametrize(0, 1, v);
    s->SetVKnots(v);
}

// The largest distances of the fit from S between the grid points, across rac and across rbd.
std::pair<double, double> FitError(const Geom_BSplineSurface &fit, const SurfaceWalk &walk,
                                   int32_t nu, int32_t nv) {
    const auto off = [&](double rac, double rbd) {
        const gp_Pnt p = fit.Value(rac, rbd);
        const Vec3 s = walk.PointAt(rac, rbd);
        return Norm(Vec3{p.X(), p.Y(), p.Z()} - s);
    };
    double acrossRac = 0;
    double acrossRbd = 0;
    const double du = 1.0 / (nu - 1);
    const double dv = 1.0 / (nv - 1);
    for (int32_t j = 0; j < nv; ++j)
        for (int32_t i = 0; i < nu; ++i) {
            if (i + 1 < nu)
                acrossRac = std::max(acrossRac, off((i + 0.5) * du, j * dv));
            if (j + 1 < nv)
                acrossRbd = std::max(acrossRbd, off(i * du, (j + 0.5) * dv));
            if (i + 1 < nu && j + 1 < nv) {
                const double centre = off((i + 0.5) * du, (j + 0.5) * dv);
                acrossRac = std::max(acrossRac, centre);
                acrossRbd = std::max(acrossRbd, centre);
            }
        }
    return {acrossRac, acrossRbd};
}

TopoDS_Shape LineShapeOf(uint32_t line) {
    const LinePolyline poly = SampleLine(line, kLineFit, std::numeric_limits<double>::infinity());
    if (poly.points.size() == 2)
        return BRepBuilderAPI_MakeEdge(ToPnt(poly.points[0]), ToPnt(poly.points[1])).Edge();
    TColgp_Array1OfPnt points(1, int32_t(poly.points.size()));
    for (size_t i = 0; i < poly.points.size(); ++i)
        points(int32_t(i) + 1) = ToPnt(poly.points[i]);
    const GeomAPI_PointsToBSpline fit(points, 3, 8, GeomAbs_C2, kLineFit);
    return BRepBuilderAPI_MakeEdge(fit.Curve()).Edge();
}

ExportColour LineColour(uint32_t line) {
    const Linecurve l{line};
    return {l.ColourRed() / 255.0, l.ColourGreen() / 255.0, l.ColourBlue() / 255.0};
}

// The faces sewn along the margins they share; a body's closed shell becomes a solid.
ColouredShape Sew(const std::vector<std::pair<TopoDS_Face, ExportColour>> &faces, bool body) {
    BRepBuilderAPI_Sewing sewing(kSewTolerance);
    for (const auto &[face, colour] : faces)
        sewing.Add(face);
    sewing.Perform();
    ColouredShape out;
    out.shape = sewing.SewedShape();
    for (const auto &[face, colour] : faces)
        out.colours.push_back({sewing.IsModified(face) ? sewing.Modified(face) : face, colour});
    if (!body)
        return out;
    TopExp_Explorer shells(out.shape, TopAbs_SHELL);
    if (!shells.More())
        return out;
    const TopoDS_Shell shell = TopoDS::Shell(shells.Current());
    shells.Next();
    if (shells.More() || BRepCheck_Shell(shell).Closed() != BRepCheck_NoError)
        return out;
    BRepBuilderAPI_MakeSolid solid(shell);
    if (!solid.IsDone())
        return out;
    TopoDS_Solid made = solid.Solid();
    BRepLib::OrientClosedSolid(made);
    out.shape = made;
    return out;
}

} // namespace

FittedSurface FitSurface(uint32_t surface) {
    const SurfaceWalk walk(surface);
    int32_t nu = 9;
    int32_t nv = 9;
    for (;;) {
        TColgp_Array2OfPnt points(1, nu, 1, nv);
        Bnd_Box extent;
        for (int32_t j = 0; j < nv; ++j)
            for (int32_t i = 0; i < nu; ++i) {
                points(i + 1, j + 1) =
                    ToPnt(walk.PointAt(double(i) / (nu - 1), double(j) / (nv - 1)));
                extent.Add(points(i + 1, j + 1));
            }
        // A surface shrunk to a point (or to nothing a number can say) has no face.
        if (extent.IsVoid() || extent.SquareExtent() < kDegenerateSide * kDegenerateSide)
            return {};
        GeomAPI_PointsToBSplineSurface fit;
        fit.Interpolate(points, Approx_IsoParametric);
        const opencascade::handle<Geom_BSplineSurface> s = fit.Surface();
        ToUnitKnots(s);
        const auto [acrossRac, acrossRbd] = FitError(*s, walk, nu, nv);
        // A margin of half the allowance for the points the measurement does not visit.
        const double target = kFitDeviation / 2;
        const bool finerRac = acrossRac > target && nu < kMostFitPoints;
        const bool finerRbd = acrossRbd > target && nv < kMostFitPoints;
        if (!finerRac && !finerRbd)
            return {s, std::max(acrossRac, acrossRbd)};
        if (finerRac)
            nu = 2 * nu - 1;
        if (finerRbd)
            nv = 2 * nv - 1;
    }
}

DesignShapes BuildShapes(const ExportObjects &objects, const std::function<void()> &done) {
    const WorldFrame world;
    DesignShapes out;
    // The lines first: a surface curve's samples take the series a surface walk holds.
    if (!objects.lines.empty()) {
        BRep_Builder builder;
        TopoDS_Compound lines;
        builder.MakeCompound(lines);
        ColouredShape shape;
        for (uint32_t line : objects.lines) {
            const TopoDS_Shape edge = LineShapeOf(line);
            builder.Add(lines, edge);
            shape.colours.push_back({edge, LineColour(line)});
            done();
        }
        shape.shape = lines;
        out.shapes.push_back(shape);
    }
    std::map<uint32_t, std::vector<std::pair<TopoDS_Face, ExportColour>>> byBody;
    for (uint32_t surface : objects.surfaces) {
        const FittedSurface fit = FitSurface(surface);
        done();
        if (fit.surface.IsNull())
            continue;
        out.deviation = std::max(out.deviation, fit.deviation);
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(fit.surface, kDegenerateSide).Face();
        byBody[Surface{surface}.Body()].push_back({face, SurfaceColour(surface)});
    }
    for (const auto &[body, faces] : byBody)
        out.shapes.push_back(Sew(faces, body != 0));
    return out;
}

} // namespace orvex
