// Long random sequences of the editing patterns, checked against a plain model of which record
// every link, list entry and handle names.

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "tests/store/store_fixture.h"

namespace orvex {
namespace {

// The model: records in arena order, each named by an id; links and entries name ids.
struct ModelRecord {
    // Stays the same while the record's offset changes, and is not used twice within one model
    // because nextId only grows.
    int id;
    uint8_t tag;
    int endA = -1, endB = -1; // linecurves: their end dots
    // A line stands at most once in a dot's list, since its two ends are always different dots.
    std::vector<int> entries; // dots: lines; texts: raw pixel values
    std::vector<int> setting; // linecurves: their fifteen setting dots, in link order
    int owner = -1;           // setting dots: their line
};

class Model {
  public:
    std::vector<ModelRecord> records;
    int nextId = 0;

    // A linear search giving the position in arena order, or -1 for an id that is not in the
    // model.
    int IndexOf(int id) const {
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].id == id)
                return static_cast<int>(i);
        return -1;
    }
    // Only list entries make a record longer, by 4 bytes each. End, setting and owner links lie
    // within the fixed size, so they add nothing here.
    static uint32_t SizeOf(const ModelRecord &r) {
        return FixedSize(r.tag) + 4u * static_cast<uint32_t>(r.entries.size());
    }
    // Adds up the sizes of the records in front, starting at pf, so the expected place owes
    // nothing to the links the arena adjusts. The answer holds only while model and arena have had
    // the same edits.
    uint32_t OffsetOf(int id) const {
        uint32_t off = pf;
        for (const ModelRecord &r : records) {
            if (r.id == id)
                return off;
            off += SizeOf(r);
        }
        // An unknown id, -1 included, gives 0, which is also the value of a null link.
        return 0;
    }
    // Where every record lies, by id.
    std::unordered_map<int, uint32_t> Offsets() const {
        // One pass gives all the places, so Verify need not add up sizes anew for each link it
        // checks.
        std::unordered_map<int, uint32_t> at;
        uint32_t off = pf;
        for (const ModelRecord &r : records) {
            at.emplace(r.id, off);
            off += SizeOf(r);
        }
        return at;
    }
    // The place of a record by id in `at`; 0 for none.
    static uint32_t OffsetIn(const std::unordered_map<int, uint32_t> &at, int id) {
        const auto it = at.find(id);
        return it == at.end() ? 0u : it->second;
    }
    std::vector<int> Ids(uint8_t tag) const {
        std::vector<int> ids;
        for (const ModelRecord &r : records)
            if (r.tag == tag)
                ids.push_back(r.id);
        return ids;
    }
    // Dots with an owner are setting dots and are left out, so they are neither chosen as the end
    // of a new line nor removed on their own.
    std::vector<int> EndPoints() const {
        std::vector<int> ids;
        for (const ModelRecord &r : records)
            if (r.tag == kTagDot && r.owner < 0)
                ids.push_back(r.id);
        return ids;
    }
    // The id must be in the model, as -1 from IndexOf is not caught. The reference is good only
    // until records grows or a record at or before it is erased.
    ModelRecord &Get(int id) { return records[static_cast<size_t>(IndexOf(id))]; }
};

// Single handles together with elements of handle arrays. Position h here and position h in
// handleIds speak of the same handle.
Handle *const kHandles[] = {&pd1,      &pd2,      &pd3,     &pl1,      &pl2,
                            &p1,       &pi1,      &pcla[0], &pcla[63], &pcsdt[131],
                            &pcslc[0], &pbdsf[5], &way[0],  &way[63],  &ptt};
constexpr int kHandleCount = static_cast<int>(std::size(kHandles));

class RandomEditTest : public StoreTest {
  protected:
    // A failed assertion returns from this method only, so the caller has to check for a fatal
    // failure itself to stop the run.
    void Verify(const Model &m, const std::vector<int> &handleIds) {
        // Walk and model agree on every record's place, links and lists.
        std::vector<uint32_t> walk;
        WalkRecords([&](uint32_t r) { walk.push_back(r); });
        // Comparing the counts first keeps the index into m.records within range below.
        ASSERT_EQ(walk.size(), m.records.size());
        const std::unordered_map<int, uint32_t> at = m.Offsets();
        const auto offsetOf = [&](int id) { return Model::OffsetIn(at, id); };
        uint32_t end = pf;
        for (size_t i = 0; i < walk.size(); ++i) {
            const ModelRecord &r = m.records[i];
            ASSERT_EQ(walk[i], offsetOf(r.id));
            ASSERT_EQ(Record{walk[i]}.Tag(), r.tag);
            ASSERT_EQ(Record{walk[i]}.Count(), static_cast<int32_t>(r.entries.size()));
            for (size_t k = 0; k < r.entries.size(); ++k) {
                // A writing's entries are plain numbers and must come back unchanged, while a
                // dot's entries must have followed their lines to the new offsets.
                const uint32_t want = r.tag == kTagText ? static_cast<uint32_t>(r.entries[k])
                                                        : offsetOf(r.entries[k]);
                ASSERT_EQ(Record{walk[i]}.Entry(static_cast<int32_t>(k)), want);
            }
            if (r.tag == kTagLinecurve) {
                ASSERT_EQ(Linecurve{walk[i]}.EndA(), offsetOf(r.endA));
                ASSERT_EQ(Linecurve{walk[i]}.EndB(), offsetOf(r.endB));
                std::vector<uint32_t> setting;
                for (const int d : r.setting)
                    setting.push_back(offsetOf(d));
                ASSERT_EQ(SettingDotsOf(walk[i]), setting);
            }
            if (r.owner >= 0) {
                ASSERT_EQ(Dot{walk[i]}.Owner(), offsetOf(r.owner));
            }
            end = walk[i] + Record{walk[i]}.Size();
        }
        ASSERT_EQ(pw, end);
        // A handle with id -1 must read 0; the others must point at the present place of their
        // record, however often it has moved.
        for (int h = 0; h < kHandleCount; ++h)
            ASSERT_EQ(uint32_t{*kHandles[h]}, handleIds[h] < 0 ? 0u : offsetOf(handleIds[h]))
                << "handle " << h;
        ASSERT_EQ(CheckInvariants(), "");
    }
};

TEST_F(RandomEditTest, LinksListsAndHandlesNameTheirRecordsThroughAnyEdits) {
    // Fixed seeds make a run repeatable, and the trace names the seed and step that failed. Arena,
    // model and handle ids start afresh together for each seed.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        InitArena();
        std::mt19937 rng(seed);
        // Gives 0 to n - 1 and needs n of at least 1, which is why the cases below test for empty
        // lists before they pick.
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        Model m;
        std::vector<int> handleIds(kHandleCount, -1);
        // A handle on a removed record is cleared by whoever removes it.
        auto forget = [&](int id) {
            // The loop goes on after a match because several handles may name the same record.
            for (int h = 0; h < kHandleCount; ++h)
                if (handleIds[static_cast<size_t>(h)] == id) {
                    handleIds[static_cast<size_t>(h)] = -1;
                    *kHandles[h] = 0u;
                }
        };

        for (int step = 0; step < 1500; ++step) {
            const auto ends = m.EndPoints();
            const auto lines = m.Ids(kTagLinecurve);
            const auto texts = m.Ids(kTagText);
            // Dots and lines are each added on two of the eight values but removed on one, so the
            // arena tends to fill up as the steps go on.
            switch (pick(8)) {
            case 0:
            case 1: { // a new end-point
                const int id = m.nextId++;
                NewDot(kKindEndPoint, pick(100), pick(100), 0);
                m.records.push_back({id, kTagDot, -1, -1, {}, {}, -1});
                break;
            }
            case 2:
            case 3: { // a new line between two dots, entered in both line lists
                // With a single dot the search below for a second, different one would not end.
                if (ends.size() < 2)
                    break;
                const int a = ends[static_cast<size_t>(pick(static_cast<int>(ends.size())))];
                int b = a;
                while (b == a)
                    b = ends[static_cast<size_t>(pick(static_cast<int>(ends.size())))];
                const int id = m.nextId++;
                // The new line lies last and l holds its bare offset. That is good only until a
                // list entry is added in front of it, so afterwards the line is looked up through
                // the model.
                const Linecurve l = NewLinecurve();
                l.SetEndA(m.OffsetOf(a));
                l.SetEndB(m.OffsetOf(b));
                m.records.push_back({id, kTagLinecurve, a, b, {}, {}, -1});
                // Its setting dots right behind it, as a new line has them.
                AddSettingDots(l.off);
                for (int k = 0; k < 15; ++k) {
                    const int dot = m.nextId++;
                    // The line is fetched again on each turn because the push_back that follows
                    // may move the whole vector.
                    m.Get(id).setting.push_back(dot);
                    m.records.push_back({dot, kTagDot, -1, -1, {}, {}, id});
                }
                AddListEntry(m.OffsetOf(a), m.OffsetOf(id));
                // The model must take this entry before b's offset is asked for. If a lies at 179
                // with 41 bytes and b follows at 220, the new entry pushes b to 224, and only the
                // updated model says so.
                m.Get(a).entries.push_back(id);
                AddListEntry(m.OffsetOf(b), m.OffsetOf(id));
                m.Get(b).entries.push_back(id);
                break;
            }
            case 4: { // remove a line: out of its dots' lists first, then it and its own dots
                if (lines.empty())
                    break;
                const int id = lines[static_cast<size_t>(pick(static_cast<int>(lines.size())))];
                for (const int end : {m.Get(id).endA, m.Get(id).endB}) {
                    auto &list = m.Get(end).entries;
                    for (size_t k = 0; k < list.size(); ++k)
                        if (list[k] == id) {
                            // The arena is edited first, while the model still gives the right
                            // offset, and the model follows. The removals below keep the same
                            // order.
                            RemoveListEntry(m.OffsetOf(end), static_cast<int32_t>(k));
                            list.erase(list.begin() + static_cast<long>(k));
                            break;
                        }
                }
                // The loop reads the line's own setting list while records are erased. This works
                // because the setting dots stand behind their line in the vector, so erasing them
                // leaves the line where it is; the line itself must go last.
                for (const int gone : m.Get(id).setting) {
                    RemoveRecord(m.OffsetOf(gone));
                    m.records.erase(m.records.begin() + m.IndexOf(gone));
                    forget(gone);
                }
                RemoveRecord(m.OffsetOf(id));
                m.records.erase(m.records.begin() + m.IndexOf(id));
                forget(id);
                break;
            }
            // Takes the first unused dot in arena order, so many records may have to move down.
            // One removal ends the search, and if all dots are in use the step changes nothing.
            case 5: { // remove an end-point no line uses
                for (const int id : ends)
                    if (m.Get(id).entries.empty()) {
                        RemoveRecord(m.OffsetOf(id));
                        m.records.erase(m.records.begin() + m.IndexOf(id));
                        forget(id);
                        break;
                    }
                break;
            }
            case 6: { // a writing, or pixel entries added to and removed from one
                // Makes a new writing when there is none, and otherwise one time in four.
                if (texts.empty() || pick(4) == 0) {
                    const int id = m.nextId++;
                    NewText();
                    m.records.push_back({id, kTagText, -1, -1, {}, {}, -1});
                    break;
                }
                const int id = texts[static_cast<size_t>(pick(static_cast<int>(texts.size())))];
                auto &list = m.Get(id).entries;
                if (!list.empty() && pick(2) == 0) {
                    const int k = pick(static_cast<int>(list.size()));
                    RemoveListEntry(m.OffsetOf(id), k);
                    list.erase(list.begin() + k);
                } else {
                    // Values near real offsets, which a shift must leave alone.
                    const int value = static_cast<int>(pw) - 50 + pick(100);
                    // With pw at 1000 the value lies from 950 to 1049. A shift that took such a
                    // number for a link would change it, and Verify would find the difference.
                    AddListEntry(m.OffsetOf(id), static_cast<uint32_t>(value));
                    list.push_back(value);
                }
                break;
            }
            default: { // point a handle at a record, or clear it
                if (m.records.empty())
                    break;
                const int h = pick(kHandleCount);
                if (pick(5) == 0) {
                    handleIds[static_cast<size_t>(h)] = -1;
                    *kHandles[h] = 0u;
                } else {
                    // Any record may be chosen, setting dots and writings too, which is why
                    // removing a line calls forget for each of its setting dots as well.
                    const int id =
                        m.records[static_cast<size_t>(pick(static_cast<int>(m.records.size())))].id;
                    handleIds[static_cast<size_t>(h)] = id;
                    *kHandles[h] = m.OffsetOf(id);
                }
                break;
            }
            }
            // Checking after each step ties a fault to the edit that caused it, and stopping there
            // keeps later steps from running on a model and arena that disagree.
            ASSERT_NO_FATAL_FAILURE(Verify(m, handleIds)) << "step " << step;
        }
    }
}

} // namespace
} // namespace orvex
