#include "generator/TemplateFiller.h"

#include "generator/Escaping.h"
#include "generator/PictureNames.h"
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"

#include <wx/filename.h>
#include <wx/settings.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <utility>

const char* const TemplateFiller::KeyNames[KeyCount] = {
    "project.name",
    "project.screenHeight",
    "project.screenWidth",
    "screen.id",
    "screen.name",
    "screen.backgroundColor",
    "screen.diagramManager",
    "shape",
    "shape.id",
    "shape.top",
    "shape.left",
    "shape.width",
    "shape.height",
    "shape.path",
    "shape.fontSize",
    "shape.fontFace",
    "shape.fontStyle",
    "shape.fontWeight",
    "shape.fontUnderlined",
    "shape.fontColor",
    "shape.text",
    "event.newScreenId",
    "event.newPath",
    "event.oldPath",
};

namespace
{
// The blanks that may stand between the braces and the key: the ASCII white space.
bool IsBlank(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// A character as the key letters compare it: ASCII letters in lower case, and the two other
// characters whose case folds to an ASCII letter, the Kelvin sign and the long s.
wchar_t FoldCase(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c - L'A' + L'a');
    if (c == 0x212A)
        return L'k';
    if (c == 0x17F)
        return L's';
    return c;
}

// The key texts folded to lower case, with their lengths.
struct FoldedKey
{
    wchar_t text[32];
    size_t length;
};

const FoldedKey* FoldedKeys()
{
    static const struct Table
    {
        FoldedKey keys[TemplateFiller::KeyCount];
        Table()
        {
            for (int key = 0; key < TemplateFiller::KeyCount; ++key) {
                const char* name = TemplateFiller::KeyNames[key];
                size_t length = 0;
                for (; name[length]; ++length)
                    keys[key].text[length] = FoldCase(static_cast<wchar_t>(name[length]));
                keys[key].length = length;
            }
        }
    } table;
    return table.keys;
}

// Whether the placeholder of `key` starts at the opening braces whose key would start at
// `keyStart` (KeyStart); then `end` is the index after its closing braces. Between the braces: any blanks, the key, any blanks;
// letters of the key match in either case, and the key's dot matches any one character.
bool MatchesAt(const wchar_t* text, size_t length, TemplateFiller::Key key, size_t keyStart,
               size_t& end)
{
    const FoldedKey& folded = FoldedKeys()[key];
    if (keyStart + folded.length > length)
        return false;
    for (size_t i = 0; i < folded.length; ++i) {
        const wchar_t expected = folded.text[i];
        if (expected != L'.' && FoldCase(text[keyStart + i]) != expected)
            return false;
    }
    size_t close = keyStart + folded.length;
    while (close < length && IsBlank(text[close]))
        ++close;
    if (close + 1 >= length || text[close] != L'}' || text[close + 1] != L'}')
        return false;
    end = close + 2;
    return true;
}

// The index after the blanks that follow the opening braces at `at`.
size_t KeyStart(const wchar_t* text, size_t length, size_t at)
{
    size_t start = at + 2;
    while (start < length && IsBlank(text[start]))
        ++start;
    return start;
}

// The next "{{" at or after `from`, or `length`.
size_t FindOpening(const wchar_t* text, size_t length, size_t from)
{
    while (from + 1 < length) {
        const wchar_t* brace =
            static_cast<const wchar_t*>(wmemchr(text + from, L'{', length - from - 1));
        if (!brace)
            break;
        const size_t at = static_cast<size_t>(brace - text);
        if (text[at + 1] == L'{')
            return at;
        from = at + 2;
    }
    return length;
}

// Whether the text from `from` up to a placeholder at `at` holds an opening "{{" that no "}}"
// closes: the start of a placeholder that the value put in at `at` could complete.
bool OpensBefore(const wchar_t* text, size_t from, size_t at)
{
    for (size_t i = at; i >= from + 2; --i) {
        const wchar_t last = text[i - 1];
        if (last == L'{' && text[i - 2] == L'{')
            return true;
        if (last == L'}' && text[i - 2] == L'}')
            return false;
    }
    return false;
}

// `text` with every placeholder of a key of `values` replaced by the value of the first entry of
// that key, in one scan from left to right, into `result`. False, leaving `result` unset, when
// that may differ from replacing the keys one after another: when a value may complete the text
// around it into a placeholder of a later key.
bool ScanOnce(const wxString& text, const TemplateFiller::Values& values, wxString& result)
{
    const size_t count = values.GetCount();
    // A value with a brace may hold or start a placeholder of a later key.
    for (size_t index = 0; index + 1 < count; ++index) {
        if (values.GetValue(index).find(L'{') != wxString::npos)
            return false;
    }

    const FoldedKey* keys = FoldedKeys();
    const wchar_t* chars = text.wx_str();
    const size_t length = text.length();
    size_t copied = 0;
    for (size_t at = FindOpening(chars, length, 0); at < length;) {
        // The first entry whose key's placeholder this is.
        const size_t keyStart = KeyStart(chars, length, at);
        const wchar_t first = keyStart < length ? FoldCase(chars[keyStart]) : 0;
        size_t end = 0;
        size_t index = 0;
        for (; index < count; ++index) {
            const TemplateFiller::Key key = values.GetKey(index);
            const FoldedKey& folded = keys[key];
            if (folded.text[0] == first && keyStart + folded.length <= length &&
                FoldCase(chars[keyStart + folded.length - 1]) == folded.text[folded.length - 1] &&
                MatchesAt(chars, length, key, keyStart, end))
                break;
        }
        if (index == count) {
            at = FindOpening(chars, length, at + 1);
            continue;
        }
        // An unclosed "{{" before a placeholder: the value may complete a placeholder of a
        // later key around it.
        if (index + 1 < count && OpensBefore(chars, copied, at))
            return false;
        const wxString& value = values.GetValue(index);
        if (copied == 0) {
            result.clear();
            result.reserve(length + 4 * value.length());
        }
        result.append(chars + copied, at - copied);
        result.append(value);
        copied = end;
        at = FindOpening(chars, length, end);
    }
    if (copied == 0)
        result = text;
    else
        result.append(chars + copied, length - copied);
    return true;
}

// `text` with every placeholder of `key` replaced by `value`.
wxString ReplaceKey(const wxString& text, TemplateFiller::Key key, const wxString& value)
{
    TemplateFiller::Values one;
    one.AddRef(key, value);
    wxString result;
    ScanOnce(text, one, result);
    return result;
}

// `text` with the keys of `values` replaced one after another.
wxString ReplaceKeys(const wxString& text, const TemplateFiller::Values& values)
{
    wxString result = text;
    for (size_t index = 0; index < values.GetCount(); ++index)
        result = ReplaceKey(result, values.GetKey(index), values.GetValue(index));
    return result;
}
}

void TemplateFiller::Values::Add(Key key, wxString value)
{
    if (m_held.empty())
        m_held.reserve(16);
    Reserve();
    m_entries.push_back({key, nullptr, m_held.size()});
    m_held.push_back(std::move(value));
}

void TemplateFiller::Values::AddRef(Key key, const wxString& value)
{
    Reserve();
    m_entries.push_back({key, &value, 0});
}

void TemplateFiller::Values::Append(const Values& other)
{
    for (size_t index = 0; index < other.GetCount(); ++index)
        AddRef(other.GetKey(index), other.GetValue(index));
}

void TemplateFiller::Values::Reserve()
{
    // As many as the fills of one fragment give, at once.
    if (m_entries.empty())
        m_entries.reserve(KeyCount);
}

const wxString& TemplateFiller::Values::GetValue(size_t index) const
{
    const Entry& entry = m_entries[index];
    return entry.value ? *entry.value : m_held[entry.held];
}

TemplateFiller::TemplateFiller(Project* project) : m_project(project)
{
}

void TemplateFiller::SetPictureNames(PictureNames* names)
{
    m_pictureNames = names;
    m_pictureReferences.clear();
    m_storedPictureNames.clear();
}

wxString TemplateFiller::Filled(const wxString& text, const Values& values) const
{
    wxString result;
    if (!ScanOnce(text, values, result))
        result = ReplaceKeys(text, values);
    return result;
}

void TemplateFiller::Replace(wxString& text, Key key, const wxString& value) const
{
    text = ReplaceKey(text, key, value);
}

wxString TemplateFiller::Escaped(const wxString& value) const
{
    switch (m_syntax) {
    case StyleSheet: return EscapeStyleSheet(value);
    case Script: return EscapeScript(value);
    case Markup: break;
    }
    return EscapeMarkup(value);
}

void TemplateFiller::ReplaceText(wxString& text, Key key, const wxString& value) const
{
    Replace(text, key, Escaped(value));
}

void TemplateFiller::AddProject(Values& values) const
{
    values.Add(ProjectName, Escaped(m_project->GetName()));
    values.Add(ProjectScreenHeight, FormatNumber(m_project->GetScreenHeight()));
    values.Add(ProjectScreenWidth, FormatNumber(m_project->GetScreenWidth()));
}

void TemplateFiller::AddScreen(Values& values, Screen* screen) const
{
    values.Add(ScreenId, FormatNumber(screen->GetScreenId()));
    values.Add(ScreenName, Escaped(screen->GetName()));
    values.Add(ScreenBackgroundColor, FormatColour(screen->GetBackgroundColour()));
}

void TemplateFiller::AddShape(Values& values, wxSFShapeBase* shape, const wxString* fragment) const
{
    const wxRealPoint position = shape->GetAbsolutePosition();
    values.Add(ShapeId, FormatNumber(static_cast<int>(shape->GetId())));
    values.Add(ShapeTop, FormatNumber(TruncateCoordinate(position.y)));
    values.Add(ShapeLeft, FormatNumber(TruncateCoordinate(position.x)));
    if (fragment)
        values.AddRef(ShapeFragment, *fragment);
}

void TemplateFiller::AddSize(Values& values, wxSFRectShape* shape) const
{
    const wxRealPoint size = shape->GetRectSize();
    values.Add(ShapeWidth, FormatNumber(TruncateCoordinate(size.x)));
    values.Add(ShapeHeight, FormatNumber(TruncateCoordinate(size.y)));
}

void TemplateFiller::AddBitmapPath(Values& values, BitmapShape* shape) const
{
    const wxString& stored = shape->GetBitmapPath();
    if (m_pictureNames && !stored.empty()) {
        values.AddRef(ShapePath, PictureReference(stored));
        return;
    }
    CheckPictureCaches();
    auto known = m_storedPictureNames.find(stored);
    if (known == m_storedPictureNames.end())
        known =
            m_storedPictureNames.emplace(stored, PercentEncode(wxFileName(stored).GetFullName()))
                .first;
    values.AddRef(ShapePath, known->second);
}

void TemplateFiller::AddText(Values& values, TextShape* shape, const wxString* styleNames,
                             const wxString* weightNames, const wxString* decorationNames) const
{
    AddFont(values, shape->GetFont(), shape->GetTextColour(), shape->GetText(), styleNames,
            weightNames, decorationNames);
}

void TemplateFiller::AddButton(Values& values, ButtonShape* shape, const wxString* styleNames,
                               const wxString* weightNames, const wxString* decorationNames) const
{
    AddFont(values, shape->GetFont(), shape->GetColour(), shape->GetText(), styleNames, weightNames,
            decorationNames);
}

void TemplateFiller::AddFont(Values& values, const wxFont& shapeFont, const wxColour& colour,
                             const wxString& content, const wxString* styleNames,
                             const wxString* weightNames, const wxString* decorationNames) const
{
    // A button whose font was never set shows the toolkit's default font; so does its page.
    const wxFont& font =
        shapeFont.IsOk() ? shapeFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    values.Add(ShapeFontSize, FormatNumber(font.GetPointSize()));
    values.Add(ShapeFontFace, Escaped(font.GetFaceName()));
    values.AddRef(ShapeFontStyle, StyleWord(font.GetStyle(), styleNames));
    values.AddRef(ShapeFontWeight, WeightWord(font.GetNumericWeight(), weightNames));
    values.AddRef(ShapeFontUnderlined, DecorationWord(font.GetUnderlined(), decorationNames));
    values.Add(ShapeFontColor, FormatColour(colour));
    values.Add(ShapeText, Escaped(content));
}

void TemplateFiller::AddScreenChangeEvent(Values& values, ScreenChangeEvent* event) const
{
    const int target = event->GetNewScreenId();
    values.Add(EventNewScreenId,
               target == m_project->GetIndexScreenId() ? wxString(L"index") : FormatNumber(target));
}

void TemplateFiller::AddBitmapChangeEvent(Values& values, BitmapChangeEvent* event) const
{
    values.AddRef(EventNewPath, PictureReference(event->GetNewBitmapPath()));
    values.AddRef(EventOldPath, PictureReference(event->GetOldBitmapPath()));
}

template <class... Params, class... Args>
void TemplateFiller::FillWith(wxString& text, void (TemplateFiller::*add)(Values&, Params...) const,
                              Args&&... args) const
{
    Values values;
    (this->*add)(values, std::forward<Args>(args)...);
    Apply(text, values);
}

void TemplateFiller::FillProject(wxString& text) const
{
    FillWith(text, &TemplateFiller::AddProject);
}

void TemplateFiller::FillScreen(wxString& text, Screen* screen) const
{
    FillWith(text, &TemplateFiller::AddScreen, screen);
}

void TemplateFiller::FillShape(wxString& text, wxSFShapeBase* shape, const wxString* fragment) const
{
    FillWith(text, &TemplateFiller::AddShape, shape, fragment);
}

void TemplateFiller::FillSize(wxString& text, wxSFRectShape* shape) const
{
    FillWith(text, &TemplateFiller::AddSize, shape);
}

void TemplateFiller::FillBitmapPath(wxString& text, BitmapShape* shape) const
{
    FillWith(text, &TemplateFiller::AddBitmapPath, shape);
}

void TemplateFiller::FillText(wxString& text, TextShape* shape, const wxString* styleNames,
                              const wxString* weightNames, const wxString* decorationNames) const
{
    FillWith(text, &TemplateFiller::AddText, shape, styleNames, weightNames, decorationNames);
}

void TemplateFiller::FillButton(wxString& text, ButtonShape* shape, const wxString* styleNames,
                                const wxString* weightNames, const wxString* decorationNames) const
{
    FillWith(text, &TemplateFiller::AddButton, shape, styleNames, weightNames, decorationNames);
}

void TemplateFiller::FillScreenChangeEvent(wxString& text, ScreenChangeEvent* event) const
{
    FillWith(text, &TemplateFiller::AddScreenChangeEvent, event);
}

void TemplateFiller::FillBitmapChangeEvent(wxString& text, BitmapChangeEvent* event) const
{
    FillWith(text, &TemplateFiller::AddBitmapChangeEvent, event);
}

void TemplateFiller::FillShapes(wxString& text, const wxString& shapes) const
{
    Replace(text, ScreenDiagramManager, shapes);
}

void TemplateFiller::CheckPictureCaches() const
{
    if (m_cachedBaseDirectory == BitmapShape::BaseDirectory)
        return;
    m_cachedBaseDirectory = BitmapShape::BaseDirectory;
    m_pictureSources.clear();
    m_pictureReferences.clear();
    m_storedPictureNames.clear();
}

const wxString& TemplateFiller::PictureSource(const wxString& path) const
{
    CheckPictureCaches();
    auto known = m_pictureSources.find(path);
    if (known == m_pictureSources.end())
        known = m_pictureSources.emplace(path, NormalisePicturePath(path)).first;
    return known->second;
}

const wxString& TemplateFiller::PictureReference(const wxString& path) const
{
    CheckPictureCaches();
    auto known = m_pictureReferences.find(path);
    if (known == m_pictureReferences.end())
        known = m_pictureReferences.emplace(path, PercentEncode(PictureName(PictureSource(path))))
                    .first;
    return known->second;
}

wxString TemplateFiller::PictureName(const wxString& normalisedPath) const
{
    if (m_pictureNames && !normalisedPath.empty())
        return m_pictureNames->GetName(normalisedPath);
    return wxFileName(normalisedPath).GetFullName();
}

int TemplateFiller::TruncateCoordinate(double value)
{
    // A value outside the int range (or not a number) has no meaningful truncation; it is held
    // at the nearest end instead of being undefined.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

wxString TemplateFiller::FormatNumber(int value)
{
    // What "%i" writes, without the cost of a format string for every one of the many numbers
    // of a page.
    wchar_t digits[12];
    wchar_t* end = digits + 12;
    wchar_t* start = end;
    long long magnitude = value;
    const bool negative = magnitude < 0;
    if (negative)
        magnitude = -magnitude;
    do {
        *--start = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *--start = L'-';
    return wxString(start, end - start);
}

wxString TemplateFiller::FormatColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    // "#RRGGBB" without alpha: with a fourth pair a page would show the "0,0,0,0" that files
    // hold for an unset colour as transparent.
    static const wchar_t hex[] = L"0123456789ABCDEF";
    const unsigned char parts[] = {colour.Red(), colour.Green(), colour.Blue()};
    wchar_t text[7] = {L'#'};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = hex[parts[i] >> 4];
        text[2 + 2 * i] = hex[parts[i] & 0xF];
    }
    return wxString(text, 7);
}

const wxString& TemplateFiller::StyleWord(wxFontStyle style, const wxString* styleNames)
{
    if (style == wxFONTSTYLE_ITALIC)
        return styleNames[1];
    if (style == wxFONTSTYLE_SLANT)
        return styleNames[2];
    return styleNames[0];
}

const wxString& TemplateFiller::WeightWord(int numericWeight, const wxString* weightNames)
{
    // Fonts may carry any weight from thin to heavy; those below normal read as light and
    // those from semi-bold up as bold.
    if (numericWeight < wxFONTWEIGHT_NORMAL)
        return weightNames[1];
    if (numericWeight >= wxFONTWEIGHT_SEMIBOLD)
        return weightNames[2];
    return weightNames[0];
}

const wxString& TemplateFiller::DecorationWord(bool underlined, const wxString* decorationNames)
{
    return decorationNames[underlined ? 1 : 0];
}

wxString TemplateFiller::NormalisePicturePath(const wxString& path)
{
    if (path.empty())
        return wxString();
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE,
                   BitmapShape::BaseDirectory);
    return name.GetFullPath();
}
