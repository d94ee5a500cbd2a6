// Splits the server's byte stream into text for the output view, the bell, telnet echo changes
// and `;`-delimited tags. The state lives in the frame so a tag or telnet command may be split
// across any number of reads.
#include <wx/utils.h>

#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

constexpr unsigned char kIac = 0xFF;
constexpr unsigned char kDont = 0xFE;
constexpr unsigned char kDo = 0xFD;
constexpr unsigned char kEchoOption = 0x01;
constexpr unsigned char kBell = 0x07;
constexpr unsigned char kCarriageReturn = 0x0D;
constexpr unsigned char kTagMark = ';';
constexpr unsigned char kStartTag = 's';
constexpr unsigned char kEndTag = 'e';

enum DecoderState {
    kText = 1,
    kAfterIac = 10,
    kAfterIacCommand = 11,
    kAfterTagMark = 20,
    kStartTagName = 21,
    kEndTagName = 22,
    kTagBody = 23,
};

// A name that reaches this many characters, or a body that reaches its limit, is dropped.
constexpr int kTagNameDropAt = kTagNameSize - 1;
constexpr int kTagBodyDropAt = kTagBodySize - 1;

// Text goes to the output view in pieces of at most this size.
constexpr int kTextChunkSize = 2560;

class TextChunk {
public:
    explicit TextChunk(OutputView* view) : view_(view) {}

    void Append(char c) {
        bytes_[length_++] = c;
        if (length_ == kTextChunkSize) Flush();
    }

    void Flush() {
        if (length_ == 0) return;
        view_->WriteAnsiText(bytes_, length_);
        length_ = 0;
    }

private:
    OutputView* view_;
    char bytes_[kTextChunkSize];
    int length_ = 0;
};

}  // namespace

void MainFrame::ProcessServerData(const char* bytes, int count) {
    output_view->text_written = 0;
    TextChunk chunk(output_view);
    if (bytes == nullptr) count = 0;
    // The decoder fields are public; a stray count must never index outside its buffer.
    const int count_limit = parser_state == kTagBody ? kTagBodyDropAt : kTagNameDropAt;
    if (tag_count < 0 || tag_count >= count_limit) tag_count = 0;

    for (int i = 0; i < count; ++i) {
        const char c = bytes[i];
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (parser_state) {
            case kText:
                if (byte == kIac) {
                    chunk.Flush();
                    parser_state = kAfterIac;
                } else if (byte == kBell) {
                    wxBell();
                } else if (byte == kTagMark) {
                    chunk.Flush();
                    parser_state = kAfterTagMark;
                } else {
                    chunk.Append(c);
                }
                break;

            case kAfterIac:
                telnet_command = byte;
                parser_state = kAfterIacCommand;
                break;

            case kAfterIacCommand:
                // Only echo is acted on, and only with DONT/DO; nothing is ever answered.
                if (byte == kEchoOption) {
                    if (telnet_command == kDont) {
                        // The prompt's line ends here, as the server will not echo the typed
                        // answer.
                        output_view->WriteAnsiText("\n", 1);
                        HideTypedText();
                    } else if (telnet_command == kDo) {
                        ShowTypedText();
                    }
                }
                parser_state = kText;
                break;

            case kAfterTagMark:
                if (byte == kTagMark) {
                    chunk.Append(';');
                    parser_state = kText;
                } else if (byte == kStartTag) {
                    tag_count = 0;
                    tag_name[0] = '\0';
                    end_tag_name[0] = '\0';
                    parser_state = kStartTagName;
                } else if (byte == kEndTag) {
                    tag_count = 0;
                    end_tag_name[0] = '\0';
                    parser_state = kEndTagName;
                } else {
                    chunk.Append(';');
                    chunk.Append(c);
                    parser_state = kText;
                }
                break;

            case kStartTagName:
                if (byte == kTagMark) {
                    tag_name[tag_count] = '\0';
                    tag_count = 0;
                    parser_state = kTagBody;
                } else {
                    tag_name[tag_count++] = c;
                    tag_name[tag_count] = '\0';
                    if (tag_count == kTagNameDropAt) {
                        tag_name[0] = '\0';
                        tag_count = 0;
                        parser_state = kText;
                    }
                }
                break;

            case kEndTagName:
                if (byte == kTagMark) {
                    // The end marker's name is not checked against the tag it closes.
                    tag_name[0] = '\0';
                    end_tag_name[0] = '\0';
                    tag_count = 0;
                    parser_state = kText;
                } else {
                    end_tag_name[tag_count++] = c;
                    end_tag_name[tag_count] = '\0';
                    if (tag_count == kTagNameDropAt) {
                        end_tag_name[0] = '\0';
                        tag_count = 0;
                        parser_state = kText;
                    }
                }
                break;

            case kTagBody:
                if (byte == kTagMark) {
                    tag_body[tag_count] = '\0';
                    // Set first, so a handler that resets the decoder keeps its reset.
                    parser_state = kAfterTagMark;
                    OnServerTag(tag_name, tag_body, tag_count);
                } else if (byte == kCarriageReturn) {
                    // Bodies travel with the server's line ends; only the line feeds matter.
                } else {
                    tag_body[tag_count++] = c;
                    if (tag_count == kTagBodyDropAt) {
                        tag_body[0] = '\0';
                        tag_count = 0;
                        end_tag_name[0] = '\0';
                        parser_state = kText;
                    }
                }
                break;

            default:
                // Not a state the decoder ever sets: take this byte again as text rather than
                // stall.
                parser_state = kText;
                --i;
                break;
        }
    }

    chunk.Flush();
    if (output_view->text_written) output_view->RefreshText();
}
