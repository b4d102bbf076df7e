/*
 * Chooses and draws the one-line text of the information field, which tells what lies under the
 * pointer or what the next click of the active function does. StatusAt makes the choice from the
 * open dialog, the pointer position and the active function, and Lookup fetches the text from the
 * table of the current language. UpdateStatus draws only when that text differs from
 * `shownStatus`, while DrawStatus draws it in any case into a picture being built. Both record
 * what they draw in `shownStatus`, and the comparison holds only as long as each drawing of the
 * field goes through them.
 */
#include "shell/status.h"

#include <span>
#include <string_view>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/selection.h"
#include "surfaces/partition.h"
#include "view/layers.h"
#include "view/threepoint.h"

namespace orvex {

namespace {

// A line of the status tables: the description of an element's command (variant 0), or what
// a click in the drawing area does for the function of that element in one of its states
// (variants 1, 2, ...). The drawing area's own line is the one shown with no function active.
struct StatusLine {
    // Together with `variant` this is the key of a line. An element may have several lines, one
    // for each variant, and they need not stand next to each other, since Lookup reads on through
    // the whole table until it meets the exact pair.
    int16_t element;
    int8_t variant;
    std::string_view text; // UTF-8; the system sees it as 1254
};

// This table also decides which elements have a description at all, since DescribedAt asks it
// whatever the current language is. An element missing here is passed over by the pointer even if
// the Turkish table has a line for it. Should a pair of element and variant occur twice, the first
// line is the one found. Long texts are split into adjacent literals that the compiler joins
// without a gap, so the space between two words has to stand inside one of the quotes.
constexpr StatusLine kEnglishStatus[] = {
    // Main Menu and the File list
    {kCmdFileList, 0, "File: new, open, save and print designs"},
    {kFileNew, 0, "New: starts a new, empty design"},
    {kFileOpen, 0, "Open: opens a design from a file"},
    {kFileSave, 0, "Save: saves the design in its file"},
    {kFileSaveAs, 0, "Save as: saves the design in a new file"},
    {kFileSaveBitmap, 0, "Save as bitmap: saves the drawing area as a picture"},
    {kFilePrint, 0, "Print: prints the drawing area"},
    {kFilePrintCoordinates, 0, "Print list of coordinates: prints the coordinates of the points"},
    {kFileExit, 0, "Exit: ends the program"},
    {kFileDefaultView, 0, "Appoint as default view: the design opens in the view shown now"},
    {kFileDesigner, 0, "Designer and password: the designer's name and the design's password"},
    {kCmdLanguage, 0, "Türkçe: switches the interface to Turkish"},
    {kCmdHelp, 0, "Help: the help pages"},
    {kCmdAbout, 0, "About: what Orvex is and who makes it"},
    {kCmdSave, 0, "Save: saves the design in its file"},
    {kCmdUndo, 0, "Undo: takes the last step back"},
    {kCmdRedo, 0, "Redo: does the step taken back again"},
    // View Menu
    {kViewMenuIcon, 0, "View Menu: how the design is looked at"},
    {kCmdMoveDrawingPlane, 0,
     "Move drawing plane: drag down to bring the drawing plane toward you, up to push it away"},
    {kCmdPanSideways, 0, "Pan sideways: drag to move the view left or right"},
    {kCmdPanUpDown, 0, "Pan up and down: drag to move the view up or down"},
    {kCmdTurnVertical, 0, "Turn about the vertical axis: drag sideways to turn the view"},
    {kCmdTurnHorizontal, 0, "Turn about the horizontal axis: drag up or down to turn the view"},
    {kCmdTurnScreenPlane, 0, "Turn in the screen plane: drag round the centre to turn the view"},
    {kCmdOrbit, 0, "Orbit: drag to go round the design; Home brings every object back into view"},
    {kCmdThreePointPlane, 0, "Drawing plane through three points: click three points on objects"},
    {kCmdThreePointPlane, 1,
     "Drawing plane through three points: click the first point, on an object"},
    {kCmdThreePointPlane, 2,
     "Drawing plane through three points: click the second point, on an object"},
    {kCmdThreePointPlane, 3,
     "Drawing plane through three points: click the third point, on an object"},
    {kCmdPresetList, 0, "View: choose one of the preset views"},
    {kCmdAxes, 0, "Axes: shows or hides the x, y and z axes"},
    {kCmdGrid, 0, "Grid: shows or hides the grid"},
    {kCmdParallel, 0, "Parallel projection: the view without perspective"},
    {kCmdPerspective, 0, "Perspective projection: what lies further away looks smaller"},
    {kCmdScaleCoarser, 0,
     "Coarser scale: a pixel shows one step more; the wheel turned toward you does the same"},
    {kCmdScaleFiner, 0,
     "Finer scale: a pixel shows one step less; the wheel turned away from you does the same"},
    // Drawing Menu
    {kDrawingMenuIcon, 0, "Drawing Menu: the functions that make and change objects"},
    {kCmdMonoSelection, 0, "Mono-Selection: click an object to select it alone"},
    {kCmdMonoSelection, 1,
     "Mono-Selection: click an object to select it alone; a click on nothing unselects all"},
    {kCmdMultiSelection, 0, "Multi-Selection: click objects to select several"},
    {kCmdMultiSelection, 1,
     "Multi-Selection: click an object to add it to the selection; a click on nothing "
     "unselects all"},
    {kCmdSelectAll, 0, "Select All: selects every object"},
    {kCmdCut, 0, "Cut: moves the selected objects to the clipboard"},
    {kCmdCopy, 0, "Copy: copies the selected objects to the clipboard"},
    {kCmdPaste, 0, "Paste: adds the objects on the clipboard to the design"},
    {kCmdDelete, 0, "Delete: deletes the selected objects"},
    {kCmdMoveObject, 0, "Move Object: shifts or rotates the selected objects"},
    {kCmdShifting, 0, "Shifting: drag the handle to shift the selected objects"},
    {kCmdRotation, 0, "Rotation: drag a handle to rotate the selected objects"},
    {kCmdLines, 0, "Lines: lines and curves, their setting and partition"},
    {kCmdLine, 0, "Line: click points to draw successive lines"},
    {kCmdLine, 1, "Line: click the first point of the line"},
    {kCmdLine, 2, "Line: click the next point; Finish Successive Line ends the chain"},
    {kCmdFinishLine, 0, "Finish Successive Line: ends the chain of lines being entered"},
    {kCmdCurveSetting, 0, "Curve Setting: drag the red and green points of a line to shape it"},
    {kCmdCurveSetting, 1, "Curve Setting: click the line to be shaped"},
    {kCmdCurveSetting, 2,
     "Curve Setting: drag a red or green point to shape the line, or click another line"},
    {kCmdSurfaceCurveSetting, 0, "Surface Curve Setting: shapes a curve that lies on a surface"},
    {kCmdSurfaceCurveSetting, 1, "Surface Curve Setting: click the curve to be shaped"},
    {kCmdSurfaceCurveSetting, 2,
     "Surface Curve Setting: drag a red or green point to shape the curve, or click another"},
    {kCmdSlopeContinuity, 0, "Slope continuity: click two lines that meet to join them smoothly"},
    {kCmdSlopeContinuity, 1, "Slope continuity: click the first of two lines that meet"},
    {kCmdSlopeContinuity, 2,
     "Slope continuity: click the second line, which meets the first at an end point"},
    {kCmdLinePartition, 0, "Line partition: click a line where it is to be split"},
    {kCmdSurfaceMenu, 0, "Surface: surfaces, sweeps, their types and partition"},
    {kCmdSurfaceSelection, 0, "Selection: click the lines a surface is to be made on"},
    {kCmdSurfaceSelection, 1,
     "Selection: click a line to add it to the selection; a click on nothing unselects all"},
    {kCmdFormSurface, 0, "Form Surface: makes a surface on the selected lines"},
    {kCmdSlidingSurface, 0, "Sliding Surface: slides the selected lines along a path"},
    {kCmdRoundingSurface, 0, "Rounding Surface: turns the selected lines about an axis"},
    {kCmdTerminateSweep, 0,
     "Terminate Sliding-Rounding Surface: finishes the sliding or rounding surface"},
    {kCmdChangeSurfaceType, 0, "Change Type: click a surface to change its type"},
    {kCmdMovePointShapedSide, 0,
     "Move Point-Shaped Side: click a surface to move its point-shaped side"},
    {kCmdSurfacePartition, 0, "Surface Partition: splits a surface along a line across it"},
    {kCmdSurfacePartition, 1, "Surface Partition: click the surface to be split"},
    {kCmdSurfacePartition, 2,
     "Surface Partition: click the side or the corner where the new side is to start"},
    {kCmdSurfacePartition, 3,
     "Surface Partition: click the side or the corner where the new side is to end"},
    {kCmdIntegrateSurface, 0, "Integrate Surface: joins the selected surfaces into one"},
    {kCmdBody, 0, "Body: closes the selected surfaces into a body"},
    {kCmdPointIntegration, 0,
     "Point Integration-Separation: joins end points, or takes a line off a point"},
    {kCmdPointIntegration, 1, "Point Integration-Separation: click the end point to be joined"},
    {kCmdPointIntegration, 2,
     "Point Integration-Separation: click the end point to join it to, or a line to take off it"},
    {kCmdRegularShapes, 0, "Regular Shapes: quadrangles, ellipses, polygons and more"},
    {kCmdFinalizeShape, 0, "Finalize Regular Shape: ends the shape being edited"},
    {kCmdQuadrangle, 0, "Quadrangle: click to place a quadrangle"},
    {kCmdEllipse, 0, "Ellipse: click to place an ellipse or a circle"},
    {kCmdPolygon, 0, "Polygon: click to place a polygon; type 3 to 9 for the number of its sides"},
    {kCmdEllipsoid, 0, "Ellipsoid: click to place an ellipsoid"},
    {kCmdHelix, 0, "Helix: click to place a helix"},
    {kCmdConic, 0, "Conic: a pyramid on the selected lines"},
    {kCmdCylindrical, 0, "Cylindrical: a prism on the selected lines"},
    {kCmdSymmetry, 0, "Symmetrical: mirrors the selected objects"},
    {kCmdSurfaceNormal, 0, "Normal of the Surface: click a surface to draw its normal"},
    {kCmdCurveTangent, 0, "Tangent of the Curve: click a curve to draw its tangent"},
    {kCmdTangentPlane, 0, "Plane tangent to the Surface: click a surface to draw a tangent plane"},
    {kCmdWriting, 0, "Writing: click where the text is to start, then type it"},
    {kCmdColor, 0, "Color: the colour of the selected objects"},
    // Coordinate Menu
    {kCoordinateMenuIcon, 0, "Coordinate Menu: where the pointer is, and the modes of functions"},
    {kPlaneIcon, 0, "Drawing plane: the x, y and z of the pointer on the drawing plane"},
    {kObjectIcon, 0, "Object: the x, y and z of the object under the pointer"},
    {kXyPlaneIcon, 0, "xy plane: where the line of sight through the pointer meets z = 0"},
    {kWayDrawingPlane, 0, "Parallel to the drawing plane: red points move in the drawing plane"},
    {kWayX, 0, "Parallel to the x axis: red points move along the x axis"},
    {kWayY, 0, "Parallel to the y axis: red points move along the y axis"},
    {kWayZ, 0, "Parallel to the z axis: red points move along the z axis"},
    {kWayObjectPlane, 0, "Parallel to the object plane: red points move in the object's plane"},
    {kWayObjectNormal, 0,
     "Perpendicular to the object plane: red points move across the object's plane"},
    {kMotionWayIcon, 0, "Motion way: how the red points move when dragged"},
    {kClickDrawingPlane, 0, "Form in drawing plane: the clicked points lie on the drawing plane"},
    {kClickXyPlane, 0, "Form in xy plane: the clicked points lie on the plane z = 0"},
    {kClickOnObject, 0,
     "Form on the object in projection: the clicked points lie on the object under the pointer"},
    {kClickObjectPoint, 0,
     "Form integrated to object point: a click on an end point joins the line to it"},
    {kClickKeyboard, 0, "Enter coordinates by keyboard: type the x, y and z of the next point"},
    {kDepthOfClickIcon, 0, "Depth of click: where the clicked points of a line lie"},
    {kCmdShapesInXyPlane, 0, "In the xy plane: regular shapes are placed in the plane z = 0"},
    {kCmdShapesInDrawingPlane, 0,
     "In the drawing plane: regular shapes are placed in the drawing plane"},
    {kCmdFullTurn, 0, "365 degrees: the rounding surface makes a full turn"},
    {kTopLeftIcon, 0, "Top-left corner: where the drawing area's corner is on the drawing plane"},
    {kTopRightIcon, 0, "Top-right corner: where the drawing area's corner is on the drawing plane"},
    {kBottomLeftIcon, 0,
     "Bottom-left corner: where the drawing area's corner is on the drawing plane"},
    {kBottomRightIcon, 0,
     "Bottom-right corner: where the drawing area's corner is on the drawing plane"},
    {kCentreIcon, 0, "Centre: where the drawing area's centre is on the drawing plane"},
    // No function active.
    {kDrawingArea, 0, "Choose a function in the Drawing Menu or the View Menu"},
};

// Has to carry the same pairs of element and variant as the English table. A missing variant would
// show the Turkish description in place of the hint, and an element missing altogether would leave
// the field empty, as there is no fallback from one language to the other. The letters outside
// ASCII are stored as UTF-8 and pass through `cp` in Lookup before they are drawn, so a new text
// may use only characters that code page 1254 has.
constexpr StatusLine kTurkishStatus[] = {
    // Ana menü ve Dosya listesi
    {kCmdFileList, 0, "Dosya: tasarımları açma, kaydetme ve yazdırma"},
    {kFileNew, 0, "Yeni: yeni ve boş bir tasarım başlatır"},
    {kFileOpen, 0, "Aç: bir dosyadaki tasarımı açar"},
    {kFileSave, 0, "Kaydet: tasarımı kendi dosyasına kaydeder"},
    {kFileSaveAs, 0, "Farklı kaydet: tasarımı yeni bir dosyaya kaydeder"},
    {kFileSaveBitmap, 0, "Biteşlem kaydet: çizim alanını resim olarak kaydeder"},
    {kFilePrint, 0, "Yazdır: çizim alanını yazdırır"},
    {kFilePrintCoordinates, 0, "Koordinat listesi yazdır: noktaların koordinatlarını yazdırır"},
    {kFileExit, 0, "Çıkış: programı kapatır"},
    {kFileDefaultView, 0, "Açılış görünümü yap: tasarım şu anki görünümle açılır"},
    {kFileDesigner, 0, "Tasarımcı ve şifre: tasarımcının adı ve tasarımın şifresi"},
    {kCmdLanguage, 0, "English: arayüzü İngilizceye çevirir"},
    {kCmdHelp, 0, "Kılavuz: yardım sayfaları"},
    {kCmdAbout, 0, "Künye: Orvex'in ne olduğu ve kimin yaptığı"},
    {kCmdSave, 0, "Kaydet: tasarımı kendi dosyasına kaydeder"},
    {kCmdUndo, 0, "Geri al: son adımı geri alır"},
    {kCmdRedo, 0, "Yinele: geri alınan adımı yeniden yapar"},
    // Görünüm menüsü
    {kViewMenuIcon, 0, "Görünüm Menüsü: tasarıma nasıl bakıldığı"},
    {kCmdMoveDrawingPlane, 0,
     "Çizim düzlemini kaydır: düzlemi size yaklaştırmak için aşağı, uzaklaştırmak için yukarı "
     "sürükleyin"},
    {kCmdPanSideways, 0, "Yana kaydır: görünümü sağa ya da sola kaydırmak için sürükleyin"},
    {kCmdPanUpDown, 0,
     "Yukarı-aşağı kaydır: görünümü yukarı ya da aşağı kaydırmak için sürükleyin"},
    {kCmdTurnVertical, 0, "Düşey eksen çevresinde döndür: döndürmek için yana sürükleyin"},
    {kCmdTurnHorizontal, 0,
     "Yatay eksen çevresinde döndür: döndürmek için yukarı ya da aşağı sürükleyin"},
    {kCmdTurnScreenPlane, 0,
     "Ekran düzleminde döndür: döndürmek için merkezin çevresinde sürükleyin"},
    {kCmdOrbit, 0,
     "Yörünge: tasarımın çevresinde dolaşmak için sürükleyin; Home tuşu bütün nesneleri "
     "yeniden gösterir"},
    {kCmdThreePointPlane, 0,
     "Üç noktadan geçen çizim düzlemi: nesneler üzerinde üç noktaya tıklayın"},
    {kCmdThreePointPlane, 1,
     "Üç noktadan geçen çizim düzlemi: bir nesne üzerinde birinci noktaya tıklayın"},
    {kCmdThreePointPlane, 2,
     "Üç noktadan geçen çizim düzlemi: bir nesne üzerinde ikinci noktaya tıklayın"},
    {kCmdThreePointPlane, 3,
     "Üç noktadan geçen çizim düzlemi: bir nesne üzerinde üçüncü noktaya tıklayın"},
    {kCmdPresetList, 0, "Görünüm: hazır görünümlerden birini seçin"},
    {kCmdAxes, 0, "Eksenler: x, y ve z eksenlerini gösterir ya da gizler"},
    {kCmdGrid, 0, "Izgara: ızgarayı gösterir ya da gizler"},
    {kCmdParallel, 0, "Paralel izdüşüm: perspektifsiz görünüm"},
    {kCmdPerspective, 0, "Perspektifli izdüşüm: uzaktaki nesneler daha küçük görünür"},
    {kCmdScaleCoarser, 0,
     "Uzaklaştır: bir piksel bir adım daha büyük bir uzunluğu gösterir; fare tekerleğini "
     "kendinize doğru çevirmek de aynısını yapar"},
    {kCmdScaleFiner, 0,
     "Yakınlaştır: bir piksel bir adım daha küçük bir uzunluğu gösterir; fare tekerleğini "
     "ileri çevirmek de aynısını yapar"},
    // Çizim menüsü
    {kDrawingMenuIcon, 0, "Çizim Menüsü: nesneleri oluşturan ve değiştiren işlevler"},
    {kCmdMonoSelection, 0, "Tekli seçim: bir nesneyi tek başına seçmek için ona tıklayın"},
    {kCmdMonoSelection, 1,
     "Tekli seçim: tek başına seçmek için bir nesneye tıklayın; boş bir yere tıklamak seçimi "
     "kaldırır"},
    {kCmdMultiSelection, 0, "Çoklu seçim: birden çok nesne seçmek için nesnelere tıklayın"},
    {kCmdMultiSelection, 1,
     "Çoklu seçim: seçime eklemek için bir nesneye tıklayın; boş bir yere tıklamak seçimi "
     "kaldırır"},
    {kCmdSelectAll, 0, "Tümünü seç: bütün nesneleri seçer"},
    {kCmdCut, 0, "Kes: seçili nesneleri panoya taşır"},
    {kCmdCopy, 0, "Kopyala: seçili nesneleri panoya kopyalar"},
    {kCmdPaste, 0, "Yapıştır: panodaki nesneleri tasarıma ekler"},
    {kCmdDelete, 0, "Sil: seçili nesneleri siler"},
    {kCmdMoveObject, 0, "Nesne taşıma: seçili nesneleri kaydırır ya da döndürür"},
    {kCmdShifting, 0, "Kaydırma: seçili nesneleri kaydırmak için tutamacı sürükleyin"},
    {kCmdRotation, 0, "Döndürme: seçili nesneleri döndürmek için bir tutamacı sürükleyin"},
    {kCmdLines, 0, "Çizgiler: çizgiler ve eğriler, ayarları ve parçalanmaları"},
    {kCmdLine, 0, "Çizgi: ardışıl çizgiler çizmek için noktalara tıklayın"},
    {kCmdLine, 1, "Çizgi: çizginin ilk noktasına tıklayın"},
    {kCmdLine, 2, "Çizgi: sonraki noktaya tıklayın; Ardışıl çizgiyi bitir zinciri sonlandırır"},
    {kCmdFinishLine, 0, "Ardışıl çizgiyi bitir: girilmekte olan çizgi zincirini sonlandırır"},
    {kCmdCurveSetting, 0,
     "Eğri ayarı: çizgiye biçim vermek için kırmızı ve yeşil noktalarını sürükleyin"},
    {kCmdCurveSetting, 1, "Eğri ayarı: biçim verilecek çizgiye tıklayın"},
    {kCmdCurveSetting, 2,
     "Eğri ayarı: çizgiye biçim vermek için kırmızı ya da yeşil bir noktayı sürükleyin ya da "
     "başka bir çizgiye tıklayın"},
    {kCmdSurfaceCurveSetting, 0,
     "Yüzeyel eğri ayarı: bir yüzeyin üzerinde duran eğriye biçim verir"},
    {kCmdSurfaceCurveSetting, 1, "Yüzeyel eğri ayarı: biçim verilecek eğriye tıklayın"},
    {kCmdSurfaceCurveSetting, 2,
     "Yüzeyel eğri ayarı: eğriye biçim vermek için kırmızı ya da yeşil bir noktayı sürükleyin "
     "ya da başka bir eğriye tıklayın"},
    {kCmdSlopeContinuity, 0,
     "Eğim sürekliliği: buluşan iki çizgiyi yumuşakça birleştirmek için ikisine de tıklayın"},
    {kCmdSlopeContinuity, 1, "Eğim sürekliliği: buluşan iki çizgiden birincisine tıklayın"},
    {kCmdSlopeContinuity, 2,
     "Eğim sürekliliği: birinciyle bir uç noktada buluşan ikinci çizgiye tıklayın"},
    {kCmdLinePartition, 0, "Çizgi parçalama: çizgiye bölünecek yerinden tıklayın"},
    {kCmdSurfaceMenu, 0, "Yüzey: yüzeyler, kayal ve dönel yüzeyler, türleri ve parçalanmaları"},
    {kCmdSurfaceSelection, 0, "Seçim: üzerinde yüzey oluşturulacak çizgilere tıklayın"},
    {kCmdSurfaceSelection, 1,
     "Seçim: seçime eklemek için bir çizgiye tıklayın; boş bir yere tıklamak seçimi kaldırır"},
    {kCmdFormSurface, 0, "Yüzey oluştur: seçili çizgiler üzerinde bir yüzey oluşturur"},
    {kCmdSlidingSurface, 0, "Kayal yüzey: seçili çizgileri bir yol boyunca kaydırır"},
    {kCmdRoundingSurface, 0, "Dönel yüzey: seçili çizgileri bir eksen çevresinde döndürür"},
    {kCmdTerminateSweep, 0,
     "Kayal-dönel yüzeyi sonlandır: kayal ya da dönel yüzeyin oluşturulmasını bitirir"},
    {kCmdChangeSurfaceType, 0, "Tür değiştir: türünü değiştirmek için bir yüzeye tıklayın"},
    {kCmdMovePointShapedSide, 0,
     "Noktasal kenarı taşı: noktasal kenarını taşımak için bir yüzeye tıklayın"},
    {kCmdSurfacePartition, 0,
     "Yüzey parçalama: bir yüzeyi üzerinden geçen bir çizgi boyunca böler"},
    {kCmdSurfacePartition, 1, "Yüzey parçalama: parçalanacak yüzeye tıklayın"},
    {kCmdSurfacePartition, 2,
     "Yüzey parçalama: yeni kenarın başlayacağı kenara ya da köşeye tıklayın"},
    {kCmdSurfacePartition, 3,
     "Yüzey parçalama: yeni kenarın biteceği kenara ya da köşeye tıklayın"},
    {kCmdIntegrateSurface, 0, "Yüzey kenetleme: seçili yüzeyleri tek bir yüzeyde birleştirir"},
    {kCmdBody, 0, "Cisim: seçili yüzeylerle kapalı bir cisim oluşturur"},
    {kCmdPointIntegration, 0,
     "Nokta kenetleme-ayırma: uç noktaları kenetler ya da bir çizgiyi noktadan ayırır"},
    {kCmdPointIntegration, 1, "Nokta kenetleme-ayırma: kenetlenecek uç noktaya tıklayın"},
    {kCmdPointIntegration, 2,
     "Nokta kenetleme-ayırma: kenetleneceği uç noktaya ya da noktadan ayrılacak çizgiye "
     "tıklayın"},
    {kCmdRegularShapes, 0, "Klasik şekiller: dörtgen, elips, çokgen ve diğerleri"},
    {kCmdFinalizeShape, 0, "Klasik şekli bitir: düzenlenmekte olan şekli sonlandırır"},
    {kCmdQuadrangle, 0, "Dörtgen: bir dörtgen yerleştirmek için tıklayın"},
    {kCmdEllipse, 0, "Elips: bir elips ya da çember yerleştirmek için tıklayın"},
    {kCmdPolygon, 0,
     "Çokgen: bir çokgen yerleştirmek için tıklayın; kenar sayısı için 3 ile 9 arasında bir "
     "rakam yazın"},
    {kCmdEllipsoid, 0, "Elipsoit: bir elipsoit yerleştirmek için tıklayın"},
    {kCmdHelix, 0, "Sarmal: bir sarmal yerleştirmek için tıklayın"},
    {kCmdConic, 0, "Konik: seçili çizgiler üzerinde bir piramit"},
    {kCmdCylindrical, 0, "Silindirik: seçili çizgiler üzerinde bir prizma"},
    {kCmdSymmetry, 0, "Simetrik: seçili nesnelerin simetriğini oluşturur"},
    {kCmdSurfaceNormal, 0, "Yüzeyin normali: normalini çizmek için bir yüzeye tıklayın"},
    {kCmdCurveTangent, 0, "Eğrinin teğeti: teğetini çizmek için bir eğriye tıklayın"},
    {kCmdTangentPlane, 0, "Yüzeye teğet düzlem: teğet düzlemini çizmek için bir yüzeye tıklayın"},
    {kCmdWriting, 0, "Yazı: yazının başlayacağı yere tıklayın, sonra yazınızı yazın"},
    {kCmdColor, 0, "Renk: seçili nesnelerin rengi"},
    // Koordinat menüsü
    {kCoordinateMenuIcon, 0, "Koordinat Menüsü: imlecin yeri ve işlevlerin seçenekleri"},
    {kPlaneIcon, 0, "Çizim düzlemi: imlecin çizim düzlemindeki x, y ve z değerleri"},
    {kObjectIcon, 0, "Nesne: imlecin altındaki nesnenin x, y ve z değerleri"},
    {kXyPlaneIcon, 0, "xy düzlemi: imleçten geçen bakış doğrusunun z = 0 düzlemini kestiği yer"},
    {kWayDrawingPlane, 0,
     "Çizim düzlemine paralel: kırmızı noktalar çizim düzleminde hareket eder"},
    {kWayX, 0, "x eksenine paralel: kırmızı noktalar x ekseni boyunca hareket eder"},
    {kWayY, 0, "y eksenine paralel: kırmızı noktalar y ekseni boyunca hareket eder"},
    {kWayZ, 0, "z eksenine paralel: kırmızı noktalar z ekseni boyunca hareket eder"},
    {kWayObjectPlane, 0,
     "Nesne düzlemine paralel: kırmızı noktalar nesnenin düzleminde hareket eder"},
    {kWayObjectNormal, 0,
     "Nesne düzlemine dik: kırmızı noktalar nesnenin düzlemine dik hareket eder"},
    {kMotionWayIcon, 0, "Hareket yolu: sürüklenen kırmızı noktaların nasıl hareket ettiği"},
    {kClickDrawingPlane, 0, "Çizim düzleminde oluştur: tıklanan noktalar çizim düzleminde olur"},
    {kClickXyPlane, 0, "xy düzleminde oluştur: tıklanan noktalar z = 0 düzleminde olur"},
    {kClickOnObject, 0,
     "İzdüşümde nesne üzerinde oluştur: tıklanan noktalar imlecin altındaki nesnenin "
     "üzerinde olur"},
    {kClickObjectPoint, 0,
     "Nesne noktasına kenetli oluştur: bir uç noktaya tıklamak çizgiyi o noktaya kenetler"},
    {kClickKeyboard, 0,
     "Koordinatları klavyeden gir: sonraki noktanın x, y ve z değerlerini yazın"},
    {kDepthOfClickIcon, 0, "Tıklama derinliği: çizginin tıklanan noktalarının nerede olduğu"},
    {kCmdShapesInXyPlane, 0, "xy düzleminde: klasik şekiller z = 0 düzlemine yerleştirilir"},
    {kCmdShapesInDrawingPlane, 0,
     "Çizim düzleminde: klasik şekiller çizim düzlemine yerleştirilir"},
    {kCmdFullTurn, 0, "365 derece: dönel yüzey tam bir tur döner"},
    {kTopLeftIcon, 0, "Sol üst köşe: çizim alanının köşesinin çizim düzlemindeki yeri"},
    {kTopRightIcon, 0, "Sağ üst köşe: çizim alanının köşesinin çizim düzlemindeki yeri"},
    {kBottomLeftIcon, 0, "Sol alt köşe: çizim alanının köşesinin çizim düzlemindeki yeri"},
    {kBottomRightIcon, 0, "Sağ alt köşe: çizim alanının köşesinin çizim düzlemindeki yeri"},
    {kCentreIcon, 0, "Merkez: çizim alanının merkezinin çizim düzlemindeki yeri"},
    // Etkin işlev yok.
    {kDrawingArea, 0, "Çizim Menüsü'nden ya da Görünüm Menüsü'nden bir işlev seçin"},
};

// The line of an element in a state, or its description when that state has no line of its own.
std::string Lookup(int32_t element, int32_t variant, uint8_t language) {
    // Any value other than kTurkish selects the English table. The spans give both arrays one
    // type, which the conditional needs because the arrays may differ in length.
    const std::span<const StatusLine> table = language == kTurkish
                                                  ? std::span<const StatusLine>(kTurkishStatus)
                                                  : std::span<const StatusLine>(kEnglishStatus);
    std::string_view description;
    for (const StatusLine &l : table) {
        if (l.element != element)
            continue;
        // Tested before the description is stored, so a request for variant 0 returns here at once
        // and never gets as far as the fallback.
        if (l.variant == variant)
            return cp(l.text);
        if (l.variant == 0)
            description = l.text;
    }
    // For an element without any line the view is still empty here. DescribedAt relies on the
    // result then being an empty string, which is how it tells that an element has no description.
    return cp(description);
}

// The readout fields are described by the icon of their group.
int32_t Describer(int32_t element) {
    // The bounds are inclusive and compared as plain numbers, so the x, y and z fields of a group
    // must be numbered one after another with nothing else between them.
    struct Group {
        int32_t first, last, icon;
    };
    // A new group of readout fields needs a row here and a line for its icon in both tables.
    // Without the row its fields would be looked up under their own numbers, find no line and be
    // passed over by the pointer.
    static constexpr Group kGroups[] = {
        {kPlaneX, kPlaneZ, kPlaneIcon},
        {kObjectX, kObjectZ, kObjectIcon},
        {kXyPlaneX, kXyPlaneZ, kXyPlaneIcon},
        {kTopLeftX, kTopLeftZ, kTopLeftIcon},
        {kTopRightX, kTopRightZ, kTopRightIcon},
        {kBottomLeftX, kBottomLeftZ, kBottomLeftIcon},
        {kBottomRightX, kBottomRightZ, kBottomRightIcon},
        {kCentreX, kCentreZ, kCentreIcon},
    };
    for (const Group &g : kGroups)
        if (element >= g.first && element <= g.last)
            return g.icon;
    // Everything else describes itself, the icons included, so passing a result through Describer
    // a second time changes nothing. StatusAt does just that when it hands the element from
    // DescribedAt to ElementStatus.
    return element;
}

// The state of the active function that decides what its next click does.
int32_t Variant(int32_t function) {
    // Derived afresh from the working state of the functions at each call, so no separate step
    // counter has to be kept in line with it. The hint therefore changes by itself when a click,
    // an undo or a new start alters that state, provided UpdateStatus is called afterwards.
    switch (function) {
    case kCmdLine:
        // `ppl` is zero until the chain has a point to go on from, so the hint asks for the first
        // point, and after that for the next one.
        return ppl == 0 ? 1 : 2;
    case kCmdThreePointPlane: {
        // The filled slots are counted wherever they stand. None filled gives variant 1, the first
        // point, and two filled give variant 3, the third point. A number without a line, such as
        // 4, falls back to the description.
        int32_t clicked = 0;
        for (const Handle &slot : p3d)
            clicked += slot != 0 ? 1 : 0;
        return clicked + 1;
    }
    case kCmdCurveSetting:
    case kCmdSurfaceCurveSetting:
        // Both curve functions share this test: with nothing chosen the hint asks for a curve, and
        // otherwise it speaks of dragging the points of the one chosen.
        return nso == 0 ? 1 : 2;
    case kCmdSlopeContinuity:
        return pl1 == 0 ? 1 : 2;
    case kCmdPointIntegration:
        return pd2 == 0 ? 1 : 2;
    case kCmdSurfacePartition:
        // The steps count from 0 and the variants from 1: step 0 asks for the surface, step 1 for
        // the start of the new side and step 2 for its end. A further step would need a line of
        // its own in both tables, or the description would be shown during it.
        return steps + 1;
    default:
        // Also the answer for functions that have only a description, which Lookup then returns.
        // Variant 0 is never returned from here, as it stands for the description itself.
        return 1;
    }
}

// The element whose description the pointer at (x, y) shows: the lowest-numbered shown one
// under it that has a description, the scale panel handing over to its part.
int32_t DescribedAt(int32_t x, int32_t y) {
    // Starts at 1 because 0 is the answer for no element. Where elements overlap, the lower number
    // wins, but one without a description doesn't end the search, so a described element with a
    // higher number at the same point is still found.
    for (int32_t i = 1; i < kElementStates; ++i) {
        // The state arrays are read before the rectangle test, so absent and hidden elements drop
        // out whatever rectangle they still have. Panels are skipped as well, which leaves the
        // elements lying on them to answer.
        if (at[i] == kElemAbsent || at[i] == kElemPanel || as[i] == kHidden || !Inside(i, x, y))
            continue;
        // The scale panel must not be of kind kElemPanel, or the test above would skip it before
        // this branch. If ElementAt gives something without a description, the search simply goes
        // on with the next element.
        const int32_t e = i == kScalePanel ? ElementAt(x, y) : Describer(i);
        // English serves only to test whether a description exists; the text shown is fetched
        // later in the current language by ElementStatus.
        if (!Lookup(e, 0, kEnglish).empty())
            return e;
    }
    return 0;
}

// The File list's items say what they do as the pointer passes over them.
int32_t DialogItemAt(int32_t x, int32_t y) {
    // Goes by the rectangles alone, without asking whether the items are shown. The result
    // therefore means something only while the File list is open, which StatusAt checks before
    // calling. The range is the same as that of the list in the overlay code, and an item added
    // there has to fall inside it here too.
    for (int32_t item = kFileNew; item <= kFileDesigner; ++item)
        if (Inside(item, x, y))
            return item;
    return 0;
}

// The text last drawn into the field, empty at the start. It is compared with the new text to
// spare needless drawing, and it is also what StatusAt answers while a dialog other than the File
// list is open. Changing it without drawing would make UpdateStatus take an outdated field for a
// current one.
std::string shownStatus;

// Always fills the field first, so a shorter text leaves nothing of a longer one behind and an
// empty text clears the field. It neither touches `shownStatus` nor requests a copy; both are left
// to the callers.
void Draw(Bitmap &context, const std::string &text) {
    const ElementRect &r = ar[kInformationField];
    context.FillRect(r, hbrbor);
    if (text.empty())
        return;
    TextRequest request;
    request.colour = Rgb(0, 0, 0);
    // Set in by two pixels from the left edge of the field, while the clip remains the full
    // rectangle.
    request.origin = {r.left + 2, r.top};
    request.clip = r;
    request.align = TextAlign::Left;
    DrawFitted(context, request, text, TextFit::Label);
}

} // namespace

// Gives the description and never a hint for a state. A readout field is first replaced by the
// icon of its group, so the y field of the drawing plane gives the text of kPlaneIcon. An element
// without a description gives an empty string.
std::string ElementStatus(int32_t element, uint8_t language) {
    return Lookup(Describer(element), 0, language);
}

// With no function active the hint is the line kept under the drawing area's own number, so that
// line has to exist in both tables. Otherwise `af` is the element number of the function's button
// and serves directly as the key of the table.
std::string FunctionHint(uint8_t language) {
    if (af == 0)
        return Lookup(kDrawingArea, 0, language);
    return Lookup(af, Variant(af), language);
}

// The order of the tests matters. Help comes first and leaves the field empty, whatever lies under
// the pointer. The File list must be asked before the general test for an open dialog, which would
// catch it too. The drawing area comes before the search through the elements, because there the
// active function decides the text and not the element.
std::string StatusAt(int32_t x, int32_t y) {
    if (hlpscr == 1)
        return {};
    if (odfm == kCmdFileList) {
        // Between or beside the items the text is empty, so the field is cleared instead of going
        // on describing the item the pointer has just left.
        const int32_t item = DialogItemAt(x, y);
        return item != 0 ? ElementStatus(item, lang) : std::string{};
    }
    // Handing back the old text keeps the field as it was: DrawStatus, called while such a dialog
    // is open, writes the same line again into the picture being rebuilt, although the pointer may
    // have moved on since.
    if (odfm != 0)
        return shownStatus;
    if (Inside(kDrawingArea, x, y))
        return FunctionHint(lang);
    const int32_t e = DescribedAt(x, y);
    return e != 0 ? ElementStatus(e, lang) : std::string{};
}

// Returns true only when the field was drawn anew, which tells the caller that the layers have
// changed; no copy to the window is requested here. Nothing is done until the information field is
// laid out as a label and the dynamic layer has a size. In a new window neither holds, since
// InitState marks every element absent and leaves the layers empty.
bool UpdateStatus() {
    // A dialog keeps the picture under it as it was; only the File list's items tell about
    // themselves.
    if (at[kInformationField] != kElemLabel || hbm2.Width() == 0 ||
        (odfm != 0 && odfm != kCmdFileList))
        return false;
    // Uses the stored pointer position, so `mx` and `my` must be up to date before the call. The
    // text also depends on the language, the active function and its state, so a call can change
    // the field without any move of the pointer.
    const std::string text = StatusAt(mx, my);
    // Spares the drawing while the pointer moves about within one element. The finished texts are
    // compared, not the elements, so a change of language counts as a change even over the same
    // button.
    if (text == shownStatus)
        return false;
    shownStatus = text;
    // Both layers get the text, so that a later copy of either one doesn't bring back the old
    // line.
    Draw(hbm1, text);
    Draw(hbm2, text);
    // Only the File list can be open at this point, as the test at the top has turned away the
    // other dialogs. The list lies on the window picture and in neither layer, so the text is put
    // there directly and the list needn't be drawn again over a fresh copy. Showing the picture in
    // the window is left to the caller.
    if (odfm != 0)
        Draw(windowPicture, text);
    return true;
}

// Draws without comparing, for a picture whose field has just been wiped or not yet drawn. Only
// the given picture gets the text, while `shownStatus` counts for both layers. When both are
// rebuilt it has to be called for each, otherwise UpdateStatus would find the text unchanged and
// leave the other layer as it is.
void DrawStatus(Bitmap &context) {
    shownStatus = StatusAt(mx, my);
    Draw(context, shownStatus);
}

} // namespace orvex
