// A fixture for tests of the real main window: a fresh hidden frame per test, the browser opener
// captured, no automatic connection, and the shared settings put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/font.h>

#include <string>
#include <vector>

#include "core/connection.h"
#include "core/profile.h"
#include "core/settings.h"
#include "output/output_view.h"
#include "output/pending_url.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "ui/main_frame.h"
#include "ui/url_opener.h"

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        frame = CreateTestFrame();
        ASSERT_NE(frame, nullptr);
        saved_profile_ = *current_profile;
        saved_font_ = *output_font;
        saved_font_size_ = shared_font_size;
        // The first tick would otherwise try to reach the game server.
        network_started = 1;
        server_socket = -1;
        quit_countdown = 0;
        net_buffers_clear();
        pending_url.flag = 0;
        previous_opener_ =
            set_url_opener([this](const std::string& url) { opened.push_back(url); });
    }

    void TearDown() override {
        set_url_opener(previous_opener_);
        DropFakeConnection();
        quit_countdown = 0;
        net_buffers_clear();
        pending_url.flag = 0;
        DestroyTestFrame();
        Profile* next = current_profile->next;
        *current_profile = saved_profile_;
        current_profile->next = next;
        *output_font = saved_font_;
        shared_font_size = saved_font_size_;
    }

    // A connected socket the client can write to and close, without any server.
    void FakeConnection() {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        server_socket = fds[0];
        peer_ = fds[1];
    }

    void DropFakeConnection() {
        if (server_socket != -1) {
            close(server_socket);
            server_socket = -1;
        }
        ClosePeer();
    }

    // The server's end goes away: the next poll finds the connection closed.
    void ClosePeer() {
        if (peer_ != -1) {
            close(peer_);
            peer_ = -1;
        }
    }

    // Server bytes through the decoder, as a tick hands them over.
    void Receive(const std::string& bytes) {
        frame->ProcessServerData(bytes.data(), static_cast<int>(bytes.size()));
    }

    // Every text handed to the output view so far, newlines included.
    std::string Output() const {
        std::string text;
        for (TextSegment* s = frame->output_view->output_text.segments; s; s = s->next) {
            text += s->text;
        }
        return text;
    }

    // What the output view received since the last call.
    std::string NewOutput() {
        std::string all = Output();
        std::string fresh = all.size() >= output_mark_ ? all.substr(output_mark_) : all;
        output_mark_ = all.size();
        return fresh;
    }

    static std::string Queued() { return std::string(send_queue.bytes, send_queue.length); }

    void SendMenu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    MainFrame* frame = nullptr;
    std::vector<std::string> opened;

private:
    Profile saved_profile_{0};
    wxFont saved_font_;
    int saved_font_size_ = 0;
    UrlOpener previous_opener_;
    int peer_ = -1;
    size_t output_mark_ = 0;
};
