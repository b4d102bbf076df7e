/*
 * Turns the objects of the arena into a file that other programs can read and reports how it went.
 * An export gathers the objects, builds either triangle meshes or B-spline shapes from them, and
 * hands these to OpenCASCADE's writer for the format. STL gets a bare compound of faces; the other
 * formats go through an in-memory document that carries colours and names. Two pieces of shared
 * state matter: the arena, copied before the objects are gathered, and OpenCASCADE's process-wide
 * settings, which must be in place before the translation that uses them.
 */
#include "exchange/export.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "exchange/brep.h"
#include "exchange/mesh.h"
#include "exchange/objects.h"
#include "platform/cp1254.h"
#include "state/modes.h"
#include "store/arena.h"

namespace orvex {

namespace {

// Only the Turkish text goes through `cp`; the English is passed on byte for byte, so it has to
// stay plain ASCII to be valid 1254 text.
std::string InLanguage(std::string_view english, std::string_view turkish) {
    return lang == kTurkish ? cp(turkish) : std::string(english);
}

// Expects that HasObjectsFor has already said no, so the scope holds no surfaces. With three lines
// and nothing else, an STL export gets the mesh message; with one writing and nothing else, a STEP
// export gets the STEP and IGES message.
std::string NothingToExport(const ExportObjects &objects, ExportFormat format, ExportScope scope) {
    const bool anything =
        !objects.surfaces.empty() || !objects.lines.empty() || !objects.writings.empty();
    if (anything && IsMeshFormat(format))
        return InLanguage("A mesh holds surfaces and writings only, and there are none to export.",
                          "Bir ağ yalnızca yüzey ve yazı taşır; dışa aktarılacak yüzey ya da "
                          "yazı yok.");
    if (anything)
        return InLanguage("STEP and IGES hold lines and surfaces only, and there are none to "
                          "export.",
                          "STEP ve IGES yalnızca çizgi ve yüzey taşır; dışa aktarılacak çizgi ya "
                          "da yüzey yok.");
    if (scope == ExportScope::Selection)
        return InLanguage("No object is selected.", "Seçili nesne yok!");
    return InLanguage("There is nothing to export.", "Dışa aktarılacak bir şey yok.");
}

// An OpenCASCADE document of shapes with their colours and names.
class ShapeDocument {
  public:
    ShapeDocument() : app_(XCAFApp_Application::GetApplication()) {
        app_->NewDocument("MDTV-XCAF", doc_);
        shapes_ = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
        colours_ = XCAFDoc_DocumentTool::ColorTool(doc_->Main());
    }
    // The application is shared and keeps its own reference to each open document, so dropping
    // `doc_` alone would leave the document alive after the export.
    ~ShapeDocument() { app_->Close(doc_); }
    ShapeDocument(const ShapeDocument &) = delete;
    ShapeDocument &operator=(const ShapeDocument &) = delete;

    TDF_Label Add(const TopoDS_Shape &shape, const std::string &name) {
        // `false` keeps a compound as one shape; otherwise it would be split into an assembly of
        // components.
        const TDF_Label label = shapes_->AddShape(shape, false);
        TDataStd_Name::Set(label, TCollection_ExtendedString(name.c_str()));
        return label;
    }
    // The components are in [0, 1] and gamma-encoded; Quantity_TOC_sRGB has them converted to the
    // linear values Quantity_Color stores.
    void Colour(const TDF_Label &label, ExportColour c, XCAFDoc_ColorType type) {
        colours_->SetColor(label, Quantity_Color(c.red, c.green, c.blue, Quantity_TOC_sRGB), type);
    }
    // The colour of a face or an edge of a shape added before.
    void ColourPart(const TDF_Label &whole, const TopoDS_Shape &part, ExportColour c) {
        // The label is null when `part` is not found within the shape of `whole`; that part then
        // goes without a colour of its own and the export continues.
        const TDF_Label label = shapes_->AddSubShape(whole, part);
        if (!label.IsNull())
            Colour(label, c,
                   part.ShapeType() == TopAbs_EDGE ? XCAFDoc_ColorCurv : XCAFDoc_ColorSurf);
    }
    const opencascade::handle<TDocStd_Document> &Doc() const { return doc_; }

  private:
    opencascade::handle<XCAFApp_Application> app_;
    opencascade::handle<TDocStd_Document> doc_;
    opencascade::handle<XCAFDoc_ShapeTool> shapes_;
    opencascade::handle<XCAFDoc_ColorTool> colours_;
};

bool WriteCad(const std::string &path, ExportFormat format, const DesignShapes &design) {
    ShapeDocument doc;
    int32_t n = 0;
    for (const ColouredShape &shape : design.shapes) {
        const TDF_Label label = doc.Add(shape.shape, "shape " + std::to_string(++n));
        for (const auto &[part, colour] : shape.colours)
            doc.ColourPart(label, part, colour);
    }
    if (format == ExportFormat::Step) {
        STEPCAFControl_Writer writer;
        writer.SetColorMode(true);
        writer.SetNameMode(true);
        // Set after the writer is constructed, which registers the STEP parameters, and before
        // Transfer, which works in this unit.
        Interface_Static::SetCVal("write.step.unit", "MM");
        // Write runs only after a successful Transfer, so a failed translation does not touch the
        // file.
        return writer.Transfer(doc.Doc(), STEPControl_AsIs) &&
               writer.Write(path.c_str()) == IFSelect_RetDone;
    }
    // Registers the IGES parameters; setting one that is not registered has no effect. The writer
    // below takes up the unit and the B-rep mode as it is constructed, so the order is Init,
    // settings, writer.
    IGESControl_Controller::Init();
    // Faces with their shared edges (a B-rep), not loose trimmed surfaces.
    Interface_Static::SetIVal("write.iges.brep.mode", 1);
    Interface_Static::SetCVal("write.iges.unit", "MM");
    IGESCAFControl_Writer writer;
    writer.SetColorMode(true);
    writer.SetNameMode(true);
    return writer.Transfer(doc.Doc()) && writer.Write(path.c_str());
}

// The face has a triangulation and no surface geometry. The part needs one normal per point, none
// of zero length, since gp_Dir throws on such a vector; ComputeNormals puts (0, 0, 1) there.
TopoDS_Face TriangulatedFace(const MeshPart &part) {
    const opencascade::handle<Poly_Triangulation> mesh = new Poly_Triangulation(
        int32_t(part.points.size()), int32_t(part.triangles.size()), false, true);
    for (size_t i = 0; i < part.points.size(); ++i) {
        const Vec3 p = part.points[i];
        const Vec3 n = part.normals[i];
        mesh->SetNode(int32_t(i) + 1, gp_Pnt(p.x, p.y, p.z));
        mesh->SetNormal(int32_t(i) + 1, gp_Dir(n.x, n.y, n.z));
    }
    for (size_t i = 0; i < part.triangles.size(); ++i) {
        const std::array<int32_t, 3> &t = part.triangles[i];
        // Poly_Triangulation counts from 1 and MeshPart from 0: the triangle {0, 1, 2} is stored
        // as (1, 2, 3).
        mesh->SetTriangle(int32_t(i) + 1, Poly_Triangle(t[0] + 1, t[1] + 1, t[2] + 1));
    }
    TopoDS_Face face;
    BRep_Builder().MakeFace(face, mesh);
    return face;
}

bool WriteMesh(const std::string &path, ExportFormat format, const std::vector<MeshPart> &parts) {
    if (format == ExportFormat::Stl) {
        TopoDS_Compound all;
        BRep_Builder builder;
        builder.MakeCompound(all);
        // A part may have no triangles, as those with two equal corners are dropped when it is
        // built; a surface shrunk to a point leaves none.
        for (const MeshPart &part : parts)
            if (!part.triangles.empty())
                builder.Add(all, TriangulatedFace(part));
        StlAPI_Writer writer;
        writer.ASCIIMode() = false;
        return writer.Write(all, path.c_str());
    }
    ShapeDocument doc;
    // Numbers count the parts written, not the objects gathered: if the second of three surfaces
    // is empty, the third is named "surface 2".
    int32_t surfaces = 0;
    int32_t writings = 0;
    for (const MeshPart &part : parts) {
        if (part.triangles.empty())
            continue;
        const std::string name = part.writing ? "writing " + std::to_string(++writings)
                                              : "surface " + std::to_string(++surfaces);
        doc.Colour(doc.Add(TriangulatedFace(part), name), part.colour, XCAFDoc_ColorSurf);
    }
    const TColStd_IndexedDataMapOfStringString info;
    if (format == ExportFormat::Obj) {
        RWObj_CafWriter writer(path.c_str());
        return writer.Perform(doc.Doc(), info, Message_ProgressRange());
    }
    // glTF is in metres with the y axis up; the design is in millimetres with z up.
    RWGltf_CafWriter writer(path.c_str(), true);
    // With both settings a point at (0, 0, 250) in the design comes out at (0, 0.25, 0). The OBJ
    // branch sets no such conversion.
    writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    return writer.Perform(doc.Doc(), info, Message_ProgressRange());
}

// The records as they were when the export began, put back at its end: measuring a line writes
// its arc length, and the check of a surface curve waiting for it may change the curve's state.
// Nothing the export does grows or moves a record.
class KeptRecords {
  public:
    KeptRecords() : end_(pw), bytes_(mem + pf, mem + pw) {}
    ~KeptRecords() {
        // If the end has moved, the saved bytes no longer match the arena's extent and nothing is
        // put back.
        if (pw == end_)
            std::copy(bytes_.begin(), bytes_.end(), mem + pf);
    }
    // A copy would write the same bytes back a second time, at the end of its own life.
    KeptRecords(const KeptRecords &) = delete;
    KeptRecords &operator=(const KeptRecords &) = delete;

  private:
    uint32_t end_;
    std::vector<uint8_t> bytes_;
};

int32_t TriangleCount(const std::vector<MeshPart> &parts) {
    size_t n = 0;
    for (const MeshPart &part : parts)
        n += part.triangles.size();
    return int32_t(n);
}

} // namespace

ExportReport ExportDesign(const std::string &path, ExportFormat format,
                          const ExportOptions &options) {
    // OpenCASCADE's reports of its steps stay out of the terminal.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
    // Declared before the objects are gathered, so its destructor runs after all work on the
    // records, whichever return is taken.
    const KeptRecords kept;
    ExportReport report;
    const ExportObjects objects = GatherExport(options.scope);
    if (!HasObjectsFor(objects, format)) {
        report.message = NothingToExport(objects, format, options.scope);
        return report;
    }
    const bool mesh = IsMeshFormat(format);
    report.surfaces = int32_t(objects.surfaces.size());
    // Only what the format carries is counted, so that progress can reach its total: 5 surfaces, 3
    // lines and 2 writings make 7 steps for STL and 8 for STEP.
    report.lines = mesh ? 0 : int32_t(objects.lines.size());
    report.writings = mesh ? int32_t(objects.writings.size()) : 0;
    const int32_t total = report.surfaces + report.lines + report.writings;
    int32_t done = 0;
    // Called as objects are meshed or shaped, before the file is written; `done` equal to `total`
    // therefore does not mean that the file exists.
    const auto step = [&] {
        ++done;
        if (options.progress)
            options.progress(done, total);
    };
    bool written = false;
    bool shapeless = false;
    // OpenCASCADE reports what it cannot do by exceptions; none leaves the export.
    try {
        if (mesh) {
            const std::vector<MeshPart> parts = MeshObjects(objects, options.tolerance, step);
            report.triangles = TriangleCount(parts);
            // Kept apart from a failed write, so that the message can name the real cause; no
            // writer is started in this case.
            shapeless = report.triangles == 0;
            written = !shapeless && WriteMesh(path, format, parts);
        } else {
            const DesignShapes shapes = BuildShapes(objects, step);
            report.deviation = shapes.deviation;
            shapeless = shapes.shapes.empty();
            written = !shapeless && WriteCad(path, format, shapes);
        }
    } catch (const Standard_Failure &failure) {
        // The object counts set above stay in the report after a failure, so callers have to go by
        // `written`.
        report.message = InLanguage("The export failed: ", "Dışa aktarma başarısız oldu: ") +
                         failure.GetMessageString();
        return report;
    } catch (const std::exception &failure) {
        report.message =
            InLanguage("The export failed: ", "Dışa aktarma başarısız oldu: ") + failure.what();
        return report;
    }
    if (shapeless) {
        report.message = InLanguage("The surfaces to export have shrunk to points: there is "
                                    "nothing to write.",
                                    "Dışa aktarılacak yüzeyler noktaya dönüşmüş: yazılacak bir "
                                    "şey yok.");
        return report;
    }
    if (!written) {
        // Only the last component is shown: "out/part.stl" is reported as "part.stl".
        const std::string name = std::filesystem::path(path).filename().string();
        report.message = InLanguage("The file could not be written: ", "Dosya yazılamadı: ") + name;
        return report;
    }
    report.written = true;
    return report;
}

// Has to run before anything calls through `exporter`, which is null until then.
void InitExchange() { exporter = &ExportDesign; }

} // namespace orvex

#if defined(__SANITIZE_ADDRESS__)
// OpenCASCADE keeps blocks of its own to the end of the program without freeing them (its
// memory manager, its translators' static tables): the leak check of the sanitizer build leaves
// the blocks its libraries allocate out of its report.
extern "C" const char *__lsan_default_suppressions() { return "leak:libTK\n"; }
#endif
