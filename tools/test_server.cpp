// A small scripted game server for trying the client out on this machine: it listens on
// 127.0.0.1, serves one client at a time, prints every line it receives to standard output, and
// plays a short session that uses every part of the protocol (colours, bell, echo switching, tags,
// buttons, the exit mask and a walkable map).
//
//   quarrow_test_server PORT
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Protocol pieces

const char kIac = static_cast<char>(255);
// These three bytes form the telnet-style sequences IAC DONT ECHO and IAC DO ECHO. TakeName sends
// the first before the password and TakePassword sends the second after it.
const char kDo = static_cast<char>(253);
const char kDont = static_cast<char>(254);
const char kEcho = 1;

// Every text sent to the client ends its lines with CR LF, never with a bare LF.
const std::string kCrLf = "\r\n";
// Identify compares this prefix against the first line. The trailing blank is part of the match,
// so a line holding only the word without a blank does not count as identification.
const char kIdentificationKeyword[] = "_qClient ";

// The client understands one number per escape, so every style is its own escape. ESC[0m clears
// the attributes only, so a reset also brings back white.
std::string Sgr(int n) { return "\x1b[" + std::to_string(n) + "m"; }
// Paint ends every piece of text with this reset. Text that follows a coloured word is therefore
// white rather than the terminal's default colour.
const std::string kReset = Sgr(0) + Sgr(37);
const std::string kBold = Sgr(1);
const std::string kDim = Sgr(2);
// The values run from 31 to 37 without a gap, matching the SGR foreground codes. Banner relies on
// this by looping from kRed to kWhite to show all seven.
enum Colour { kRed = 31, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite };
// Bold must come before the colour because each style is its own escape. For example, Paint(kRed,
// "x", true) gives ESC[1m ESC[31m x ESC[0m ESC[37m.
std::string Paint(int colour, const std::string& text, bool bright = false) {
    return (bright ? kBold : "") + Sgr(colour) + text + kReset;
}

// Tag bodies may hold any byte but ';'. Text outside tags doubles its semicolons instead.
std::string Tag(const std::string& name, const std::string& body) {
    // For example, Tag("hp", "100 100 80 80 90 90") becomes ";shp;100 100 80 80 90 90;ehp;". An
    // empty body, as used for login, gives ";slogin;;elogin;".
    return ";s" + name + ";" + body + ";e" + name + ";";
}

// ---------------------------------------------------------------------------------------------
// The world: 15 by 15 rooms, drawn as text so it is easy to change.

constexpr int kWorldSize = 15;
// MapBody sizes every section of the map tag from this value. A change here changes the tag's
// layout.
constexpr int kViewRooms = 11;  // the client's map shows 11 by 11 rooms around the player
// Integer division gives 5, so the view spans from p.x - 5 to p.x + 5 and from p.y - 5 to p.y + 5.
constexpr int kViewHalf = kViewRooms / 2;

// One character per room; '.' is no room.
const char* const kTerrainRows[kWorldSize] = {
    "LLA.rrhhiiWWi..",  //
    "LAAXrrhhhiiWi..",  //
    "AAR.0hhGGiii...",  //
    ".RR0GGgwwwgGh..",  //
    "FFfjGgwwwwgyys.",  //
    "FFffggccccyyspb",  //
    "FfjjgcCCCCcgsbb",  //
    "FfjjScCCCCc1bao",  //
    "FfjSScCkCCcgbao",  //
    ".fSS2ccccccgbaO",  //
    ".SS22Mgg1ggmmaO",  //
    "..S2.MGwwgmmDaO",  //
    "...2.GGwwgmDDo.",  //
    "....1GGyygmmao.",  //
    "......yygmmaoO.",  //
};

// Room flags: '*' a marker, '=' and '~' two kinds of road, '+' a marker on a road.
const char* const kOverlayRows[kWorldSize] = {
    "...............",  //
    "...*...........",  //
    "...............",  //
    ".......~.......",  //
    ".......~.......",  //
    ".......~.......",  //
    "..*....~.......",  //
    ".======+====*..",  //
    ".......*~......",  //
    "........~......",  //
    "........~......",  //
    "........~......",  //
    "........~......",  //
    "........~......",  //
    "...............",  //
};

// Each character is an area key that AreaName looks up in kAreas. BorderCode also reads 'T' as the
// walled town. Only cells that hold a room are ever read.
const char* const kAreaRows[kWorldSize] = {
    "AAAAFFFFFFFFFFF",  //
    "AAAAFFFFFFFFFFF",  //
    "AAAAFFFFFFFFFFF",  //
    "AAAAHHHHHHHHFFF",  //
    "WWWWHHHHHHHHCCC",  //
    "WWWWHHTTTTHHCCC",  //
    "WWWWHTTTTTTHCCC",  //
    "WWWWWTTTTTTHCCC",  //
    "WWWMMTTTTTTHCCC",  //
    "WWMMMTTTTTTHCCC",  //
    "WMMMMHHHHHMMCCC",  //
    "MMMMMHHHHHMMCCC",  //
    "MMMMMHHHHHMMCCC",  //
    "MMMMMHHHHHMMCCC",  //
    "MMMMMHHHHHMMCCC",  //
};

// Links one area key from kAreaRows to the name sent in the areaname tag and shown under each room
// title.
struct AreaInfo {
    char key;
    const char* name;
};
// AreaName falls back to "The Wilds" for a key missing from this list.
const AreaInfo kAreas[] = {
    {'A', "The Ashen Rift"},   {'F', "Frostpeak"}, {'H', "Harvest Fields"}, {'W', "Whisperwood"},
    {'T', "Quarrow Crossing"}, {'M', "Saltmarsh"}, {'C', "Coral Coast"},
};
// AreaName returns this for any position on level 1, whatever the room's own area key.
const char kTowerArea[] = "The Watchtower";

// Each entry ties one character of kTerrainRows to the code sent in the map tag, the movement
// points Move subtracts, and the texts RoomText shows.
struct TerrainInfo {
    char key;
    int code;       // the client's terrain colour code, 0..31
    int move_cost;  // 0: cannot be entered
    int colour;     // colour of the room title
    const char* name;
    const char* description;
};
// TerrainIndex searches this table in order and stops at the first entry whose key matches. Keys
// must therefore be unique for each character to mean one terrain.
const TerrainInfo kTerrains[] = {
    {'0', 0, 1, kWhite, "Old Stone",
     "Weathered flagstones, older than any map, lie half buried here."},
    {'1', 1, 1, kYellow, "Dirt Track", "A rutted track winds between the fields."},
    {'2', 2, 2, kYellow, "Mudflat", "Grey mud sucks at your boots with every step."},
    {'G', 3, 1, kGreen, "Meadow", "Bright grass and clover sway in a gentle breeze."},
    {'g', 4, 1, kGreen, "Grassland", "Open grassland rolls away in every direction."},
    {'f', 5, 2, kGreen, "Forest", "Tall trees close in around a narrow path."},
    {'F', 6, 2, kGreen, "Deep Forest", "Hardly any light reaches the mossy forest floor."},
    {'S', 7, 2, kCyan, "Swamp", "Stagnant pools steam between twisted roots."},
    {'c', 8, 1, kWhite, "Cobbled Street",
     "Cobblestones ring under your feet; shops line the street."},
    {'y', 9, 1, kYellow, "Sunflower Field", "Sunflowers taller than you turn slowly to the sky."},
    {'C', 10, 1, kWhite, "Plaza", "A wide paved square bustles with traders and travellers."},
    {'k', 11, 1, kMagenta, "Keep", "Thick grey walls rise around a narrow stair."},
    {'w', 12, 1, kYellow, "Wheat Field", "Golden wheat whispers around you."},
    {'r', 13, 2, kWhite, "Rocky Slope", "Loose scree shifts under your feet."},
    {'b', 14, 1, kYellow, "Beach", "Pale sand meets the gentle surf."},
    {'h', 15, 2, kGreen, "Hills", "Grassy hills roll towards the mountains."},
    {'s', 16, 2, kYellow, "Sand Dunes", "Wind-carved dunes hide the horizon."},
    {'j', 17, 1, kGreen, "Glade", "A sunlit glade, quiet but for birdsong."},
    {'D', 18, 0, kBlue, "Deep Lake", "Dark water, far too deep to wade."},
    {'a', 19, 1, kCyan, "Shallows", "Warm, knee-deep water laps around your legs."},
    {'o', 20, 1, kBlue, "Sea", "You wade through the swell, salt spray in your face."},
    {'O', 21, 0, kBlue, "Open Ocean", "Endless ocean; you would need a ship."},
    {'A', 22, 2, kRed, "Ash Field", "Grey ash drifts like snow over cracked ground."},
    {'v', 23, 0, kRed, "Chasm", "A bottomless chasm."},
    {'i', 24, 2, kWhite, "Snowfield", "Knee-deep snow glitters in the cold light."},
    {'L', 25, 3, kRed, "Lava Flow", "Molten rock crawls past; the heat is unbearable."},
    {'R', 26, 2, kMagenta, "Ruins", "Broken pillars of a forgotten temple."},
    {'X', 27, 1, kMagenta, "Cave Mouth", "A cold draught blows out of a dark cave."},
    {'m', 28, 2, kRed, "Red Clay", "Sticky red clay stains everything it touches."},
    {'M', 29, 1, kGreen, "Mossy Bank", "Soft moss covers the bank of a slow stream."},
    {'p', 30, 2, kYellow, "Pale Dunes", "Bleached dunes shimmer in the heat."},
    {'W', 31, 3, kWhite, "Glacier", "Blue-white ice groans beneath you."},
};

// Play accepts either of the two words, and Move uses name in "You go ...". The ten mask bits, 1
// to 512, make up the exit mask that ExitMask builds and DirsTag packs.
struct Direction {
    const char* short_word;
    const char* long_word;
    const char* name;
    int dx;
    int dy;
    int dz;
    int mask;    // bit of the exit mask in the dirs tag
    char slide;  // slide letter of the map tag; 0 for none
};
// ExitsLine lists exits in this order. Up and down have no slide letter, so Move sends kNoSlide
// for them.
const Direction kDirections[] = {
    {"n", "north", "north", 0, -1, 0, 1, 'A'}, {"ne", "neast", "northeast", 1, -1, 0, 2, 'E'},
    {"e", "east", "east", 1, 0, 0, 4, 'B'},    {"se", "seast", "southeast", 1, 1, 0, 8, 'F'},
    {"s", "south", "south", 0, 1, 0, 16, 'C'}, {"sw", "swest", "southwest", -1, 1, 0, 32, 'G'},
    {"w", "west", "west", -1, 0, 0, 64, 'D'},  {"nw", "nwest", "northwest", -1, -1, 0, 128, 'H'},
    {"u", "up", "up", 0, 0, 1, 256, 0},        {"d", "down", "down", 0, 0, -1, 512, 0},
};
// Used as the map's slide letter whenever the view does not come from a horizontal step: at login,
// on look, on recall, and on up and down.
constexpr char kNoSlide = '@';

// Link codes on the map: 0 open, 2 an open gate (green), 3 a locked gate (red), 4 a wall.
enum LinkCode { kOpen = 0, kGate = 2, kLocked = 3, kWall = 4 };

// Build applies these after the border walls are computed, so a listed gate or wall replaces
// whatever BorderCode chose for that link.
struct LinkOverride {
    int x, y;   // the room west of or north of the link
    bool east;  // true: link to (x+1, y); false: link to (x, y+1)
    LinkCode code;
};
// Town walls are made from the area borders; these are their gates, the keep and a mountain pass.
const LinkOverride kLinkOverrides[] = {
    {7, 4, false, kGate},    // north gate of the town
    {4, 7, true, kGate},     // west gate
    {10, 7, true, kGate},    // east gate
    {8, 9, false, kGate},    // south gate
    {7, 7, false, kGate},    // the keep's door, from the plaza
    {6, 8, true, kLocked},   // the armoury gate of the keep
    {7, 8, true, kWall},     // keep walls
    {7, 8, false, kWall},    //
    {3, 0, true, kWall},     // the rift is cut off from the mountains but for the cave pass
    {3, 2, true, kWall},     //
    {11, 1, true, kLocked},  // the frozen gate on the glacier
};

// A default Room, with terrain -1 and id 0, means an empty cell. Present and RoomAt test only the
// id.
struct Room {
    int terrain = -1;  // index into kTerrains; -1: no room
    // Build sets 1 for a marker, 2 for an '=' road and 4 for a '~' road. A '+' gets 3, the marker
    // and '=' bits together.
    int flags = 0;
    int id = 0;  // 0: no room
    char area = 0;
};

// The pair (x, y) indexes the 15 by 15 grid as rooms_[y][x].
struct Position {
    int x;
    int y;
    // Level 1 exists only above kTowerBase; RoomAt returns no room for any other level-1 position.
    int level;  // 0: the world; 1: the top of the watchtower above the keep
};
// Both the session start and recall put the player here. Moving up is allowed only from
// kTowerBase.
const Position kStart = {7, 7, 0};
const Position kTowerBase = {7, 8, 0};

// main calls Build once, before any client connects; afterwards every session only reads the
// tables. Links are stored from the west or north room of each pair, in east_ and south_.
class World {
public:
    // Returns an empty text, or why the world tables are unusable.
    std::string Build() {
        // Ids are handed out row by row from 1, so the room at the top-left-most '.'-free cell
        // gets 1.
        int next_id = 1;
        for (int y = 0; y < kWorldSize; ++y) {
            // A short or long row would make the x loop read past the text or skip cells, so the
            // tables are rejected before any room is filled.
            if (strlen(kTerrainRows[y]) != kWorldSize || strlen(kOverlayRows[y]) != kWorldSize ||
                strlen(kAreaRows[y]) != kWorldSize) {
                return "row " + std::to_string(y) + " of the world tables is not 15 wide";
            }
            for (int x = 0; x < kWorldSize; ++x) {
                Room& room = rooms_[y][x];
                char key = kTerrainRows[y][x];
                // A '.' keeps the default Room, so no room exists there.
                if (key == '.') continue;
                room.terrain = TerrainIndex(key);
                // Rooms already filled stay as they are, but main stops the program on any error
                // text.
                if (room.terrain < 0) return std::string("unknown terrain ") + key;
                switch (kOverlayRows[y][x]) {
                    case '*':
                        room.flags = 1;
                        break;
                    case '=':
                        room.flags = 2;
                        break;
                    case '~':
                        room.flags = 4;
                        break;
                    case '+':
                        room.flags = 3;
                        break;
                    default:
                        break;
                }
                room.area = kAreaRows[y][x];
                // Only rooms get an id, so ids stay dense and the largest equals the room count.
                room.id = next_id++;
            }
        }
        // A room number travels as one byte of value 64 + id, so ids stop at 191.
        if (next_id - 1 > kMaxRoomId) return "too many rooms for one-byte room numbers";
        // The tower room takes the id one past the last world room and counts as a marked keep
        // room. Its area is 'T', but AreaName names it kTowerArea instead.
        tower_.terrain = TerrainIndex('k');
        tower_.flags = 1;
        tower_.id = next_id;
        tower_.area = 'T';

        // This second pass has to follow the room loop, because BorderCode reads the area of the
        // neighbour on the right and below. At x = 14 or y = 14 the neighbour lies outside the
        // world, so the link is open.
        for (int y = 0; y < kWorldSize; ++y) {
            for (int x = 0; x < kWorldSize; ++x) {
                east_[y][x] = BorderCode(x, y, x + 1, y);
                south_[y][x] = BorderCode(x, y, x, y + 1);
            }
        }
        // Overrides come last so that they win. For example, {7, 4, false, kGate} joins (7,4),
        // area H, with (7,5), area T. BorderCode made that link a wall, and here it becomes the
        // town's north gate.
        for (const LinkOverride& link : kLinkOverrides) {
            (link.east ? east_ : south_)[link.y][link.x] = link.code;
        }
        // An empty text is what main checks to mean the tables are usable.
        return "";
    }

    // The returned pointer refers to storage inside the global world, so it stays valid for the
    // whole run.
    const Room* RoomAt(const Position& p) const {
        if (p.level == 1) return (p.x == kTowerBase.x && p.y == kTowerBase.y) ? &tower_ : nullptr;
        // Out-of-range coordinates are filtered here. MapBody can therefore ask for cells beyond
        // the edge without further checks.
        if (p.level != 0 || !InWorld(p.x, p.y) || rooms_[p.y][p.x].id == 0) return nullptr;
        return &rooms_[p.y][p.x];
    }

    // The link code between two orthogonal neighbours; 0 where either room is missing.
    int Link(int x0, int y0, int x1, int y1, int level) const {
        if (level != 0 || !Present(x0, y0) || !Present(x1, y1)) return kOpen;
        // Swapping makes the lookup symmetric: Link(8,7,7,7,0) becomes Link(7,7,8,7,0), which
        // reads east_[7][7].
        if (x1 < x0 || y1 < y0) return Link(x1, y1, x0, y0, level);
        // With orthogonal neighbours, a larger x means an east link and otherwise the south link.
        return x1 > x0 ? east_[y0][x0] : south_[y0][x0];
    }

    // The corner whose bottom-right room is (cx, cy) lets diagonal moves and colours through only
    // when its four rooms exist and nothing separates them.
    bool CornerOpen(int cx, int cy, int level) const {
        if (level != 0) return false;
        if (!Present(cx - 1, cy - 1) || !Present(cx, cy - 1) || !Present(cx - 1, cy) ||
            !Present(cx, cy)) {
            return false;
        }
        // The four links checked are the top, bottom, left and right sides around the corner.
        return Link(cx - 1, cy - 1, cx, cy - 1, 0) == kOpen &&
               Link(cx - 1, cy, cx, cy, 0) == kOpen &&
               Link(cx - 1, cy - 1, cx - 1, cy, 0) == kOpen && Link(cx, cy - 1, cx, cy, 0) == kOpen;
    }

    // Why a move is impossible, or an empty text when it is possible.
    std::string Blocked(const Position& from, const Direction& d) const {
        const char* nothing = "You cannot go that way.";
        if (d.dz != 0) {
            // Up works only from the keep room on level 0 and down only from level 1, whose single
            // room lies directly above it.
            bool at_base = from.level == 0 && from.x == kTowerBase.x && from.y == kTowerBase.y;
            if (d.dz > 0 && at_base) return "";
            if (d.dz < 0 && from.level == 1) return "";
            return nothing;
        }
        Position to = {from.x + d.dx, from.y + d.dy, from.level};
        const Room* target = RoomAt(to);
        if (target == nullptr) return nothing;
        if (d.dx != 0 && d.dy != 0) {
            // The corner lies on the far side in each axis. Going southeast from (5,5) gives
            // corner (6,6), whose rooms are (5,5), (6,5), (5,6) and (6,6).
            int cx = from.x + (d.dx > 0 ? 1 : 0);
            int cy = from.y + (d.dy > 0 ? 1 : 0);
            if (!CornerOpen(cx, cy, from.level)) return nothing;
        } else {
            // An open gate (kGate) falls through both tests, so the player can walk through it.
            int code = Link(from.x, from.y, to.x, to.y, from.level);
            if (code == kWall) return nothing;
            if (code == kLocked) return "The gate is locked, and you have no key.";
        }
        // Terrain with move cost 0, such as Deep Lake or Open Ocean, is refused even when the way
        // to it is open.
        if (kTerrains[target->terrain].move_cost == 0) {
            return std::string("The ") + kTerrains[target->terrain].name +
                   " bars your way; you would need a boat.";
        }
        return "";
    }

    // Moved does no checking; Move calls it only after Blocked has returned an empty text.
    Position Moved(const Position& from, const Direction& d) const {
        return {from.x + d.dx, from.y + d.dy, from.level + d.dz};
    }

    // The result is the OR of the bits of every direction Blocked allows. For example, only north
    // and east give 1 | 4 = 5.
    int ExitMask(const Position& p) const {
        int mask = 0;
        for (const Direction& d : kDirections) {
            if (Blocked(p, d).empty()) mask |= d.mask;
        }
        return mask;
    }

    // The body of the map tag: the slide letter, then the five sections of grid codes, each
    // character 64 + value, for the 11 by 11 rooms around p.
    std::string MapBody(const Position& p, char slide) const {
        std::string body(1, slide);
        // Value 0 becomes '@', and the largest room id, 191, becomes byte 255.
        auto put = [&body](int value) { body += static_cast<char>(64 + value); };
        int left = p.x - kViewHalf;
        int top = p.y - kViewHalf;
        // Vertical links: 12 lines of 11, line k joins room rows k-1 and k.
        for (int k = 0; k <= kViewRooms; ++k) {
            for (int i = 0; i < kViewRooms; ++i) {
                put(Link(left + i, top + k - 1, left + i, top + k, p.level));
            }
            body += '\n';
        }
        // Horizontal links: 11 lines of 12, value i joins room columns i-1 and i.
        for (int k = 0; k < kViewRooms; ++k) {
            for (int i = 0; i <= kViewRooms; ++i) {
                // Value 0 joins the column left of the view to the first column, and value 11
                // joins the last column to the column to its right.
                put(Link(left + i - 1, top + k, left + i, top + k, p.level));
            }
            body += '\n';
        }
        // Corners, low and then high diagonal: the same code for both diagonals of a corner.
        for (int section = 0; section < 2; ++section) {
            for (int k = 0; k <= kViewRooms; ++k) {
                for (int i = 0; i <= kViewRooms; ++i) {
                    // CornerOpen gives only the codes kOpen or kWall, never a gate.
                    put(CornerOpen(left + i, top + k, p.level) ? kOpen : kWall);
                }
                body += '\n';
            }
        }
        // Rooms: terrain, flags, room number and an unused fourth value.
        for (int k = 0; k < kViewRooms; ++k) {
            for (int i = 0; i < kViewRooms; ++i) {
                const Room* room = RoomAt({left + i, top + k, p.level});
                // Empty cells send terrain 0 as well, so the room id of 0 is what tells them apart
                // from Old Stone.
                put(room ? kTerrains[room->terrain].code : 0);
                put(room ? room->flags : 0);
                put(room ? room->id : 0);
                put(0);
            }
            body += '\n';
        }
        return body;
    }

    // Level 1 is named by position alone; every other room is named by its area key.
    static const char* AreaName(const Room& room, const Position& p) {
        if (p.level == 1) return kTowerArea;
        for (const AreaInfo& area : kAreas) {
            if (area.key == room.area) return area.name;
        }
        return "The Wilds";
    }

private:
    // 64 + 191 = 255 is the largest value a single byte can carry.
    static constexpr int kMaxRoomId = 191;

    static int TerrainIndex(char key) {
        for (size_t i = 0; i < sizeof kTerrains / sizeof kTerrains[0]; ++i) {
            if (kTerrains[i].key == key) return static_cast<int>(i);
        }
        return -1;
    }
    static bool InWorld(int x, int y) {
        return x >= 0 && y >= 0 && x < kWorldSize && y < kWorldSize;
    }
    bool Present(int x, int y) const { return InWorld(x, y) && rooms_[y][x].id != 0; }

    // The town is walled: a link that crosses its border is a wall unless a gate is listed.
    int BorderCode(int x0, int y0, int x1, int y1) const {
        if (!Present(x0, y0) || !Present(x1, y1)) return kOpen;
        bool town0 = rooms_[y0][x0].area == 'T';
        bool town1 = rooms_[y1][x1].area == 'T';
        return town0 != town1 ? kWall : kOpen;
    }

    // Indexed [y][x], like the text rows the rooms are built from.
    Room rooms_[kWorldSize][kWorldSize];
    Room tower_;
    // east_[y][x] is the link from (x, y) to (x+1, y) and south_[y][x] the link to (x, y+1). Each
    // holds a LinkCode value.
    int east_[kWorldSize][kWorldSize] = {};
    int south_[kWorldSize][kWorldSize] = {};
};

// This single world is shared read-only by every session, since main builds it before the first
// accept.
World world;

// Rooms with their own titles and words.
struct SpecialRoom {
    // Must match a position exactly, level included, for FindSpecial to use the title and
    // description.
    Position where;
    const char* title;
    const char* description;
};
// The plaza text holds raw escapes, which are the same bytes as kBold + Sgr(37) and kReset, so
// that "help" stands out inside the plain description.
const SpecialRoom kSpecialRooms[] = {
    {{7, 7, 0},
     "The Crossing Plaza",
     "Four roads meet at a fountain in the middle of the square. A notice board reads:\r\n"
     "  \"Lost? Type "
     "\x1b[1m\x1b[37m"
     "help"
     "\x1b[0m\x1b[37m"
     " or visit www.example.org/guide\""},
    {{7, 8, 0},
     "Inside the Keep",
     "A spiral stair climbs the inner wall towards the watchtower above."},
    {{7, 8, 1},
     "Top of the Watchtower",
     "The whole valley lies below you. The wind tugs at your cloak."},
    {{3, 1, 0}, "Mouth of the Ember Cave", "Warm air flows out of a cave glowing a dull red."},
    {{2, 6, 0}, "The Standing Stone", "A lone standing stone hums faintly in the glade."},
    {{12, 7, 0}, "The Old Lighthouse", "A white lighthouse watches over the coral reef."},
};

// Returns the first entry at exactly p, or null, in which case RoomText uses the terrain's own
// title and description.
const SpecialRoom* FindSpecial(const Position& p) {
    for (const SpecialRoom& s : kSpecialRooms) {
        if (s.where.x == p.x && s.where.y == p.y && s.where.level == p.level) return &s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string Banner() {
    // The banner shows each client feature once: SGR colours, a long line to wrap, the bell byte
    // and a doubled semicolon.
    std::string t;
    t += kCrLf + Paint(kYellow, "   ~~~  Q U A R R O W  ~~~", true) + kCrLf;
    t += Paint(kCyan, "   a test server for the Quarrow client") + kCrLf + kCrLf;
    t += "Colours:";
    // This loops over seven colour codes, from 31 to 37.
    for (int c = kRed; c <= kWhite; ++c) t += " " + Paint(c, "normal");
    t += kCrLf + "Bright: ";
    for (int c = kRed; c <= kWhite; ++c) t += " " + Paint(c, "bright", true);
    t += kCrLf + "Dim:    ";
    // Dim is built by hand because Paint only knows normal and bold.
    for (int c = kRed; c <= kWhite; ++c) t += " " + kDim + Sgr(c) + "dim" + kReset;
    t += kCrLf + kCrLf;
    t += "This paragraph is one long line on purpose, so that the client has to wrap it at word "
         "boundaries: the hills beyond the town are green in spring and golden in autumn, the "
         "roads are dusty, the sea to the east is warm and shallow, and every traveller who "
         "reaches the Crossing is welcome to rest at the fountain before setting out again into "
         "the wide world that lies beyond the walls of Quarrow.";
    t += kCrLf + kCrLf;
    // The '\a' byte is the bell.
    t += "You should have heard a bell just now.\a" + kCrLf;
    // Doubling follows the rule above Tag, so the client should show a single ';'.
    t += "A semicolon in text travels doubled: this line shows one here ;; and the game goes on." +
         kCrLf;
    t += "Read the guide at www.example.org/guide before you set out." + kCrLf + kCrLf;
    return t;
}

// The prompt has no line ending, so the name is typed on the same line.
const char kNamePrompt[] = "By what name are you known? ";

// The text ends with kCrLf; Help removes those two characters because Reply adds its own.
std::string HelpText() {
    return Paint(kYellow, "Commands of this test server:", true) + kCrLf +
           "  n ne e se s sw w nw u d (or north, neast, east, seast, south, swest, west, nwest,\r\n"
           "  up, down)  move;  look  the room;  exits  the ways out;  score  your state;\r\n"
           "  recall  back to the plaza;  version;  help me;  quit  leave." +
           kCrLf + "Green gates are open, red ones are locked, white lines are walls." + kCrLf;
}

// ---------------------------------------------------------------------------------------------
// One client

class Session {
public:
    // The session does not close fd; main closes it after Run returns.
    explicit Session(int fd) : fd_(fd) {}

    // Runs until the client leaves or asks to quit.
    void Run() {
        std::string pending;
        char chunk[4096];
        while (open_) {
            ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
            if (got == 0) {
                fprintf(stderr, "* client closed the connection\n");
                return;
            }
            if (got < 0) {
                // A signal interrupting recv is retried, not treated as a lost connection.
                if (errno == EINTR) continue;
                fprintf(stderr, "* connection lost: %s\n", strerror(errno));
                return;
            }
            pending.append(chunk, static_cast<size_t>(got));
            size_t end;
            // Testing open_ here stops the rest of a batch from being handled once quit has been
            // read.
            while (open_ && (end = pending.find('\n')) != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                // A CR LF ending and a bare LF ending both give the same line.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                HandleLine(line);
            }
            // The client's own lines are at most 4999 characters; a longer one is not a line.
            if (pending.size() > kMaxLine) {
                HandleLine(pending.substr(0, kMaxLine));
                pending.clear();
            }
        }
        CloseGracefully();
    }

private:
    // Each handler moves the stage forward: kIdentify and kPassword take exactly one line each,
    // and kName repeats until a valid name arrives.
    enum class Stage { kIdentify, kName, kPassword, kPlaying };
    static constexpr size_t kMaxLine = 8192;

    // The run field points to a member function taking the words after the command. The table must
    // end with a null word, which stops Play's loop.
    struct Command {
        const char* word;
        void (Session::*run)(const std::string& rest);
    };
    static const Command kCommands[];

    // Printing comes before dispatch, so PrintReceived still sees kPassword for the password line
    // even though TakePassword then moves to kPlaying.
    void HandleLine(const std::string& line) {
        PrintReceived(line);
        switch (stage_) {
            case Stage::kIdentify:
                Identify(line);
                break;
            case Stage::kName:
                TakeName(line);
                break;
            case Stage::kPassword:
                TakePassword();
                break;
            case Stage::kPlaying:
                Play(line);
                break;
        }
    }

    // Standard output carries exactly the lines received, one each, made safe for a terminal.
    // The password is the one line not shown.
    void PrintReceived(const std::string& line) {
        std::string shown;
        if (stage_ == Stage::kPassword) {
            shown = "(password, " + std::to_string(line.size()) + " characters)";
        } else {
            for (unsigned char c : line) {
                if (c >= 32 && c < 127) {
                    shown += static_cast<char>(c);
                } else {
                    char escaped[8];
                    snprintf(escaped, sizeof escaped, "\\x%02x", c);
                    shown += escaped;
                }
            }
        }
        // The flush makes each line appear at once when standard output is a pipe or file.
        fprintf(stdout, "%s\n", shown.c_str());
        fflush(stdout);
    }

    // The first line always ends this stage. A line without the keyword is not reread as the name.
    // For example, "_qClient ABC x y" gives id "ABC" and version "x y".
    void Identify(const std::string& line) {
        const size_t keyword = strlen(kIdentificationKeyword);
        if (line.compare(0, keyword, kIdentificationKeyword) == 0) {
            std::string rest = line.substr(keyword);
            size_t blank = rest.find(' ');
            client_id_ = rest.substr(0, blank);
            // Without a blank, the whole rest is the id and the version stays empty.
            client_version_ = blank == std::string::npos ? "" : rest.substr(blank + 1);
            fprintf(stderr, "* client id %s, version %s\n", client_id_.c_str(),
                    client_version_.c_str());
        } else {
            fprintf(stderr, "* no identification line; carrying on\n");
        }
        stage_ = Stage::kName;
        Send(Banner() + kNamePrompt);
    }

    // A name must be 2 to 16 ASCII letters. Anything else repeats the prompt and stays in kName.
    void TakeName(const std::string& line) {
        bool letters = line.size() >= 2 && line.size() <= 16;
        for (char c : line) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (!letters) {
            Send("Names are 2 to 16 letters, please." + kCrLf + kNamePrompt);
            return;
        }
        name_ = line;
        // Lowercasing and then raising the first letter turns "aNNa" into "Anna". Indexing [0] is
        // allowed because the check above guarantees at least two letters.
        for (char& c : name_) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        name_[0] = static_cast<char>(name_[0] - 'a' + 'A');
        stage_ = Stage::kPassword;
        // DONT ECHO: the client hides what is typed next.
        Send(std::string("Password: ") + kIac + kDont + kEcho);
    }

    // Any line is accepted as the password and its content is ignored. IAC DO ECHO goes first so
    // the client shows typing again before the welcome text.
    void TakePassword() {
        stage_ = Stage::kPlaying;
        std::string t = std::string(1, kIac) + kDo + kEcho;
        t += kCrLf + "Welcome, " + Paint(kYellow, name_, true) + "! Type " +
             Paint(kWhite, "help", true) + " for the commands." + kCrLf;
        // A new id is sent only when the client's id starts with "DFLT". An empty or missing id
        // does not match.
        if (client_id_.compare(0, 4, "DFLT") == 0) {
            std::string assigned = NewClientId();
            fprintf(stderr, "* assigning client id %s\n", assigned.c_str());
            t += Tag("uuid", assigned);
        }
        t += Tag("login", "");
        t += Tag("bclear", "");
        // Each button body is a label and a command separated by '\n', and each "t" tag carries
        // its tooltip.
        t += Tag("b1", "Look\nlook") + Tag("b1t", "Look around the room");
        t += Tag("b2", "Score\nscore") + Tag("b2t", "Show your health and position");
        t += Tag("b3", "Inv\ninventory") + Tag("b3t", "What you are carrying");
        t += Tag("b12", "Quit\nquit") + Tag("b12t", "Leave the game");
        // Clearing area_ forces RoomText to send the areaname tag for the starting room.
        area_.clear();
        t += RoomText(kNoSlide);
        Send(t + Prompt());
    }

    // Lines are matched in this order: direction words, then kCommands, then function keys, then
    // an empty line, which gets only a prompt with no recovery. Anything else gets "Huh?".
    void Play(const std::string& line) {
        std::string word = line.substr(0, line.find(' '));
        // Only the first word is lowercased. "help me" gives word "help" and rest "me", and a bare
        // "quit" gives an empty rest.
        std::string rest = word.size() < line.size() ? line.substr(word.size() + 1) : "";
        for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);

        for (const Direction& d : kDirections) {
            if (word == d.short_word || word == d.long_word) {
                Move(d);
                return;
            }
        }
        for (const Command* c = kCommands; c->word != nullptr; ++c) {
            if (word == c->word) {
                (this->*c->run)(rest);
                return;
            }
        }
        if (IsFunctionKey(word)) {
            Reply("You pressed " + Paint(kCyan, word, true) + ": no alias is bound to it here.");
            return;
        }
        if (line.empty()) {
            Send(Prompt());
            return;
        }
        Reply("Huh?");
    }

    // "f01".."f12", possibly after "c", "a" or "s" for a held modifier.
    static bool IsFunctionKey(const std::string& word) {
        std::string key = word;
        if (key.size() == 4 && (key[0] == 'c' || key[0] == 'a' || key[0] == 's')) key.erase(0, 1);
        if (key.size() != 3 || key[0] != 'f') return false;
        if (key[1] < '0' || key[1] > '1' || key[2] < '0' || key[2] > '9') return false;
        int n = (key[1] - '0') * 10 + (key[2] - '0');
        return n >= 1 && n <= 12;
    }

    // A move is checked, paid for in movement points, then made. The answer carries the room text
    // and a slide letter from the direction, or kNoSlide for up and down. Moves do not recover
    // points; only replies and look do.
    void Move(const Direction& d) {
        std::string why = world.Blocked(position_, d);
        if (!why.empty()) {
            Reply(Paint(kRed, why));
            return;
        }
        Position to = world.Moved(position_, d);
        // The room exists because Blocked returns empty only for a present target or for the keep
        // and tower pair.
        const TerrainInfo& terrain = kTerrains[world.RoomAt(to)->terrain];
        if (mv_ < terrain.move_cost) {
            Reply("You are too exhausted to go on. Rest a little: look around.");
            return;
        }
        mv_ -= terrain.move_cost;
        position_ = to;
        std::string t = "You go " + std::string(d.name) + "." + kCrLf;
        // Code 25 is Lava Flow in kTerrains.
        if (terrain.code == 25) {
            // Damage stops once hp_ is 10 or less, so lava alone cannot lower it further.
            hp_ = hp_ > 10 ? hp_ - 5 : hp_;
            t += Paint(kRed, "The heat scorches you!", true) + kCrLf;
        }
        Send(t + RoomText(d.slide != 0 ? d.slide : kNoSlide) + Prompt());
    }

    // Title, description, exits and the tags that go with a room.
    std::string RoomText(char slide) {
        const Room* room = world.RoomAt(position_);
        const TerrainInfo& terrain = kTerrains[room->terrain];
        const SpecialRoom* special = FindSpecial(position_);
        const char* area = World::AreaName(*room, position_);

        std::string t;
        if (area_ != area) {
            area_ = area;
            t += Tag("areaname", area_);
        }
        t += kCrLf + Paint(terrain.colour, special ? special->title : terrain.name, true);
        t += kDim + Sgr(kWhite) + "  (" + area + ")" + kReset + kCrLf;
        t += std::string(special ? special->description : terrain.description) + kCrLf;
        t += ExitsLine();
        // Every room view carries the hp, dirs and map tags after the visible text.
        t += HpTag() + DirsTag() + Tag("map", world.MapBody(position_, slide));
        return t;
    }

    // The line ends with kCrLf; Exits removes the last two characters before passing it to Reply.
    std::string ExitsLine() const {
        int mask = world.ExitMask(position_);
        std::string names;
        for (const Direction& d : kDirections) {
            if (mask & d.mask) names += std::string(names.empty() ? "" : " ") + d.long_word;
        }
        return kDim + Sgr(kCyan) + "[Exits: " + (names.empty() ? "none" : names) + "]" + kReset +
               kCrLf;
    }

    // The body holds six space-separated numbers, current then maximum for each of hit points,
    // mana and movement. At the start it is "100 100 80 80 90 90".
    std::string HpTag() const {
        return Tag("hp", std::to_string(hp_) + " " + std::to_string(kMaxHp) + " " +
                             std::to_string(mana_) + " " + std::to_string(kMaxMana) + " " +
                             std::to_string(mv_) + " " + std::to_string(kMaxMv));
    }

    // The exit mask travels as two letters of five bits each, high bits first.
    std::string DirsTag() const {
        int mask = world.ExitMask(position_);
        std::string body = "on ";
        body += static_cast<char>(65 + ((mask >> 5) & 31));
        body += static_cast<char>(65 + (mask & 31));
        return Tag("dirs", body);
    }

    // The prompt starts on a fresh line and ends with a blank, without a newline.
    std::string Prompt() const {
        return "\r\n<hp " + std::to_string(hp_) + "/" + std::to_string(kMaxHp) + " mana " +
               std::to_string(mana_) + "/" + std::to_string(kMaxMana) + " mv " +
               std::to_string(mv_) + "/" + std::to_string(kMaxMv) + "> ";
    }

    // An answer that is not a move: it lets the player catch breath and shows the new state.
    void Reply(const std::string& text) {
        Recover();
        Send(text + kCrLf + HpTag() + Prompt());
    }

    // Each reply adds up to 10 movement, 5 hit points and 2 mana, clipped at the maxima. For
    // example, mv 85 becomes 90, not 95.
    void Recover() {
        mv_ = mv_ + 10 > kMaxMv ? kMaxMv : mv_ + 10;
        hp_ = hp_ + 5 > kMaxHp ? kMaxHp : hp_ + 5;
        mana_ = mana_ + 2 > kMaxMana ? kMaxMana : mana_ + 2;
    }

    // Look recovers points like Reply, but sends the full room view instead of a short answer.
    void Look(const std::string&) {
        Recover();
        Send(RoomText(kNoSlide) + Prompt());
    }
    void Exits(const std::string&) { Reply(ExitsLine().substr(0, ExitsLine().size() - 2)); }
    void Score(const std::string&) {
        Reply(Paint(kYellow, name_, true) + ", an adventurer of the test server." + kCrLf +
              "Hit points " + std::to_string(hp_) + " of " + std::to_string(kMaxHp) + ", mana " +
              std::to_string(mana_) + " of " + std::to_string(kMaxMana) + ", movement " +
              std::to_string(mv_) + " of " + std::to_string(kMaxMv) + "." + kCrLf +
              "You stand at " + std::to_string(position_.x) + "," + std::to_string(position_.y) +
              (position_.level ? " high up in the tower." : " in the valley."));
    }
    // Only the exact rest "me" gives the guide's hint; any other rest shows the command list.
    void Help(const std::string& rest) {
        if (rest == "me") {
            Reply(Paint(kGreen, "A kindly guide whispers: ", true) +
                  "walk with the direction buttons, watch the map, and click www.example.org/guide"
                  " for more.");
        } else {
            Reply(HelpText().substr(0, HelpText().size() - 2));
        }
    }
    void Version(const std::string&) {
        Reply("Quarrow test server 1.0; your client says it is version " +
              (client_version_.empty() ? std::string("(unknown)") : client_version_) + ".");
    }
    void Inventory(const std::string&) { Reply("You are carrying a map, a lantern and 3 coins."); }
    // Recall costs 10 mana and uses Send, not Reply, so it restores no points. area_ is kept, so
    // the areaname tag goes out only if the area changes.
    void Recall(const std::string&) {
        if (mana_ < kRecallMana) {
            Reply("You do not have the mana to recall.");
            return;
        }
        mana_ -= kRecallMana;
        position_ = kStart;
        Send("You close your eyes and find yourself back on the plaza." + kCrLf +
             RoomText(kNoSlide) + Prompt());
    }
    // "quit -check" only answers. Any other rest says goodbye and clears open_, which ends Run's
    // loop after this line.
    void Quit(const std::string& rest) {
        if (rest == "-check") {
            Reply("You may leave safely from here: type " + Paint(kWhite, "quit", true) + ".");
            return;
        }
        Send("Goodbye." + kCrLf);
        open_ = false;
    }
    // These commands match lines made of the single byte 0x03 or 0x1a.
    void Break(const std::string&) { Reply(Paint(kYellow, "Break: output flushed.")); }
    void Suspend(const std::string&) { Reply(Paint(kYellow, "Suspend: nothing to suspend here.")); }

    // Each of the 32 characters is a lowercase hex digit taken from the generator's low four bits.
    static std::string NewClientId() {
        std::random_device device;
        std::mt19937 generator(device() ^ static_cast<unsigned>(time(nullptr)));
        std::string id;
        for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[generator() & 15];
        return id;
    }

    // Blocking send with a time limit, so a client that stops reading cannot stall the server.
    void Send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE on this call.
            ssize_t sent = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (sent > 0) {
                done += static_cast<size_t>(sent);
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else {
                fprintf(stderr, "* sending failed: %s\n", sent < 0 ? strerror(errno) : "closed");
                open_ = false;
                return;
            }
        }
    }

    // Ends our side first and reads what is still coming, so the close is not turned into a reset.
    void CloseGracefully() {
        shutdown(fd_, SHUT_WR);
        char drain[1024];
        for (int round = 0; round < 100; ++round) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) break;
            if (recv(fd_, drain, sizeof drain, 0) <= 0) break;
        }
    }

    static constexpr int kMaxHp = 100;
    static constexpr int kMaxMana = 80;
    static constexpr int kMaxMv = 90;
    static constexpr int kRecallMana = 10;

    // A socket descriptor that main owns and closes after Run.
    int fd_;
    // Quit and Send clear this flag; Run checks it between lines and reads.
    bool open_ = true;
    Stage stage_ = Stage::kIdentify;
    // Holds whatever Identify found, or stays empty; TakePassword checks it for the "DFLT" prefix.
    std::string client_id_;
    std::string client_version_;
    std::string name_;
    // Holds the last area name sent in an areaname tag, and RoomText compares against it.
    std::string area_;
    Position position_ = kStart;
    int hp_ = kMaxHp;
    int mana_ = kMaxMana;
    int mv_ = kMaxMv;
};

// Words the server answers; directions and function keys are matched before and after these.
const Session::Command Session::kCommands[] = {
    {"look", &Session::Look},
    {"l", &Session::Look},
    {"exits", &Session::Exits},
    {"score", &Session::Score},
    {"help", &Session::Help},
    {"version", &Session::Version},
    {"inventory", &Session::Inventory},
    {"i", &Session::Inventory},
    {"recall", &Session::Recall},
    {"quit", &Session::Quit},
    {"\x03", &Session::Break},
    {"\x1a", &Session::Suspend},
    {nullptr, nullptr},
};

// The socket is bound to the loopback address only, so only this machine can connect. It returns
// the listening descriptor, or -1 after printing why.
int Listen(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        perror("socket");
        return -1;
    }
    int on = 1;
    // SO_REUSEADDR lets a restarted server bind the port again while old connections are still
    // closing.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fprintf(stderr, "Cannot listen on 127.0.0.1:%d: %s\n", port, strerror(errno));
        close(fd);
        return -1;
    }
    if (listen(fd, 4) != 0) {
        perror("listen");
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// The port must be the whole argument, in decimal, from 1 to 65535. "80x" fails because end points
// at 'x'. A usage error exits with 2 and any other failure with 1.
int main(int argc, char** argv) {
    char* end = nullptr;
    long port = argc == 2 ? strtol(argv[1], &end, 10) : 0;
    if (argc != 2 || end == argv[1] || *end != '\0' || port < 1 || port > 65535) {
        fprintf(stderr,
                "usage: %s PORT\n"
                "Listens on 127.0.0.1:PORT and plays a scripted session with one client at a "
                "time.\nLines received from the client are printed to standard output.\n",
                argv[0]);
        return 2;
    }
    // The world must be complete before the first session reads it.
    std::string problem = world.Build();
    if (!problem.empty()) {
        fprintf(stderr, "The built-in world is broken: %s\n", problem.c_str());
        return 1;
    }
    // A client that vanishes mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);

    int listener = Listen(static_cast<int>(port));
    if (listener < 0) return 1;
    fprintf(stderr, "* Quarrow test server listening on 127.0.0.1:%ld\n", port);

    // Sessions run one after another in this thread; further clients wait in the listen backlog
    // until the current one ends.
    for (;;) {
        sockaddr_in peer;
        socklen_t length = sizeof peer;
        int client = accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
        if (client < 0) {
            // An interrupted accept or a connection aborted before acceptance is skipped; any
            // other error ends the server.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            perror("accept");
            return 1;
        }
        // A send that blocks for 10 seconds fails, and Send then ends the session.
        timeval limit = {10, 0};
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        fprintf(stderr, "* client connected from port %d\n", ntohs(peer.sin_port));
        // A fresh Session per connection starts every client at the plaza with full points and in
        // the identify stage.
        Session(client).Run();
        close(client);
        fprintf(stderr, "* client gone; waiting for the next one\n");
    }
}
