#include "kicad/board_file.h"

#include "kicad/sexpr_reader.h"

namespace footprints {
namespace {

// What a list is to the board, from its head and the list it is in.
enum class Role { none, top, board, footprint, text, property, path, pad, net, pinFunction };

struct Frame {
    Role role = Role::none;
    size_t items = 0; // read so far, the head among them
    int line = 0;     // of its '('
};

// The board, token by token: a stack of the open lists, each with what it
// is to the board and how many items it has, and the footprint and pad
// being read.
class BoardReader {
public:
    explicit BoardReader(Board* board) : board_(board) { frames_.push_back(Frame{Role::top, 0, 1}); }

    void take(const Token& token) {
        Frame& frame = frames_.back();
        const size_t index = frame.items++;
        if (frame.role == Role::top && index == 0) firstLine_ = token.line;
        if (token.kind == Token::Kind::open) {
            frames_.push_back(Frame{Role::none, 0, token.line});
        } else if (token.kind == Token::Kind::close) {
            close();
        } else if (index == 0 && frames_.size() > 1) {
            frame.role = roleOf(token.text);
        } else {
            atom(frame.role, index, token.text);
        }
    }

    bool isBoard() const { return isBoard_; }
    int firstLine() const { return firstLine_; }

private:
    Role roleOf(const std::string& head) {
        const Frame& parent = frames_[frames_.size() - 2];
        switch (parent.role) {
        case Role::top:
            if (parent.items != 1 || head != "kicad_pcb") return Role::none;
            isBoard_ = true;
            return Role::board;
        case Role::board:
            if (head != "footprint" && head != "module") return Role::none;
            footprint_ = BoardFootprint{};
            footprint_.line = frames_.back().line;
            seen_ = 0;
            return Role::footprint;
        case Role::footprint:
            field_.clear();
            if (head == "fp_text") return Role::text;
            if (head == "property") return Role::property;
            if (head == "path") return Role::path;
            if (head != "pad") return Role::none;
            pad_ = BoardPad{};
            return Role::pad;
        case Role::pad:
            if (head == "net") return Role::net;
            return head == "pinfunction" ? Role::pinFunction : Role::none;
        default:
            return Role::none;
        }
    }

    // Sets *to once: the first of its kind counts.
    void once(unsigned kind, std::string* to, const std::string& text) {
        if ((seen_ & kind) != 0) return;
        seen_ |= kind;
        *to = text;
    }

    void atom(Role role, size_t index, const std::string& text) {
        switch (role) {
        case Role::footprint:
            if (index == 1) footprint_.id = text;
            break;
        case Role::text:
        case Role::property:
            if (index == 1) field_ = text;
            if (index != 2) break;
            if (field_ == (role == Role::text ? "reference" : "Reference")) once(kReference, &footprint_.reference, text);
            if (field_ == (role == Role::text ? "value" : "Value")) once(kValue, &footprint_.value, text);
            break;
        case Role::path:
            if (index == 1) once(kPath, &footprint_.path, text);
            break;
        case Role::pad:
            if (index == 1) pad_.number = text;
            break;
        case Role::net:
            pad_.net = text; // the last atom: the name, after the code where there is one
            break;
        case Role::pinFunction:
            if (index == 1) pad_.pinFunction = text;
            break;
        default:
            break;
        }
    }

    void close() {
        const Role role = frames_.back().role;
        frames_.pop_back();
        if (role == Role::pad) footprint_.pads.push_back(std::move(pad_));
        if (role == Role::footprint) board_->footprints.push_back(std::move(footprint_));
    }

    static constexpr unsigned kReference = 1, kValue = 2, kPath = 4;

    Board* board_;
    std::vector<Frame> frames_; // the file itself, then every open list
    bool isBoard_ = false;
    int firstLine_ = 1;
    BoardFootprint footprint_;
    BoardPad pad_;
    std::string field_; // the kind of the fp_text or property being read
    unsigned seen_ = 0; // of kReference, kValue, kPath, in the footprint being read
};

} // namespace

bool readBoard(const std::string& text, Board* board, Problem* problem) {
    *board = Board{};
    Lexer lexer(text);
    BoardReader reader(board);
    Token token;
    bool read = true;
    while (read && (read = lexer.next(&token, problem)) && token.kind != Token::Kind::end) reader.take(token);
    if (read && !reader.isBoard()) read = fail(problem, reader.firstLine(), "not a KiCad board: no (kicad_pcb ...)");
    if (!read) *board = Board{};
    return read;
}

} // namespace footprints
