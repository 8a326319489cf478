// menu.cpp - a Korean menu program in text windows, as a text-mode
// program of the DOS years would have been: a title window, a choice list
// of four items, a name read with the line editor and a greeting, 200
// numbered lines of the constitution scrolling through a window, and a
// window opened inside another.
//
// The arrows move through the list (or its first letters pick an item),
// Enter picks, Escape or the last item ends.  Headless, a key script does
// the typing (--hangul types Korean text as its keys):
//     ./menu --dir PREFIX/share/hanframe --keys '1' --hangul '홍길동' --keys '{Enter}{Enter}4'
#include <cstdint>

#include "console/con_line.h"
#include "console/console.h"
#include "hangul/hangul.h"
#include "platform/program.h"
#include "session/session.h"

namespace {

// Colours of the VGA's default palette, which the mode set loads.
constexpr std::uint8_t BLACK = 0, BLUE = 1, CYAN = 3, GREY = 7, YELLOW = 14, WHITE = 15, LIGHT_CYAN = 11;

// A window's style: text and background colour, the frame's colour, the
// frame (single or heavy line).
constexpr ConStyle TITLE_STYLE{WHITE, CYAN, YELLOW, CON_FRAME_HEAVY};
constexpr ConStyle LIST_STYLE{WHITE, BLUE, LIGHT_CYAN, CON_FRAME_SINGLE};
constexpr ConStyle TEXT_STYLE{BLACK, GREY, BLUE, CON_FRAME_SINGLE};
constexpr ConStyle INNER_STYLE{WHITE, BLACK, YELLOW, CON_FRAME_HEAVY};

// Text is kept as mixed strings: han_johab_text turns UTF-8 into one while
// compiling.
constexpr auto TITLE = han_johab_text("한글 콘솔");
constexpr auto WELCOME = han_johab_text("글상자와 고르기 목록의 보기입니다.");
constexpr auto HELP = han_johab_text("↑↓ 고르기   Enter 확인   Esc 끝내기");
constexpr auto MENU = han_johab_text("메뉴");
constexpr auto ITEM_NAME = han_johab_text("1. 이름 묻기");
constexpr auto ITEM_LAW = han_johab_text("2. 헌법 200줄");
constexpr auto ITEM_NEST = han_johab_text("3. 겹친 글상자");
constexpr auto ITEM_END = han_johab_text("4. 끝내기");
constexpr auto NAME_TITLE = han_johab_text("이름");
constexpr auto ASK = han_johab_text("이름을 입력하시오: ");
constexpr auto HELLO = han_johab_text("안녕하세요, %s님!\n");
constexpr auto ANY_KEY = han_johab_text("아무 키나 누르시오.");
constexpr auto LAW_TITLE = han_johab_text("대한민국헌법");
constexpr auto LAW_END = han_johab_text("-- 끝. 아무 키나 누르시오. --");
constexpr auto OUTER_TITLE = han_johab_text("바깥 글상자");
constexpr auto OUTER_TEXT = han_johab_text("이 글상자 안에 또 하나의 글상자가 열립니다.\n");
constexpr auto INNER_TITLE = han_johab_text("안쪽 글상자");
constexpr auto INNER_TEXT = han_johab_text("안쪽 글상자입니다.\n닫으면 밑에 있던 것이\n그대로 돌아옵니다.\n\n");
constexpr auto CLOSED = han_johab_text("안쪽 글상자를 닫았습니다.\n");

// The lines the constitution item prints, one after another.
constexpr auto LAW_1 = han_johab_text("第1條 ① 大韓民國은 民主共和國이다.");
constexpr auto LAW_2 = han_johab_text("② 大韓民國의 主權은 國民에게 있고, 모든 權力은 國民으로부터 나온다.");
constexpr auto LAW_3 = han_johab_text("第2條 ① 大韓民國의 國民이 되는 要件은 法律로 定한다.");
constexpr auto LAW_4 = han_johab_text("② 國家는 法律이 定하는 바에 依하여 在外國民을 保護할 義務를 진다.");
constexpr auto LAW_5 = han_johab_text("第3條 大韓民國의 領土는 韓半島와 그 附屬島嶼로 한다.");
constexpr auto LAW_6 = han_johab_text("第10條 모든 國民은 人間으로서의 尊嚴과 價値를 가지며, 幸福을 追求할 權利를 가진다.");
const std::uint8_t* const LAW[] = {LAW_1, LAW_2, LAW_3, LAW_4, LAW_5, LAW_6};

const std::uint8_t* const ITEMS[] = {ITEM_NAME, ITEM_LAW, ITEM_NEST, ITEM_END};

// The name read, which is the program's result.
std::uint8_t name[20 + 3];

// The greeting: a window, the name read with the line editor at the
// cursor, a line printed with it.
void menu_ask_name()
{
    int id = 0;
    con_window_open(10, 10, 60, 7, TEXT_STYLE, NAME_TITLE, &id);
    con_write(ASK);
    con_read_line(name, 20); // at most 20 bytes: ten syllables
    con_printf(HELLO, name);
    con_write(ANY_KEY);
    con_read_key();
    con_window_close(id);
}

// 200 numbered lines through a window: it scrolls.
void menu_print_law()
{
    int id = 0;
    con_window_open(1, 6, 78, 23, TEXT_STYLE, LAW_TITLE, &id);
    for (int n = 1; n <= 200; n++)
        con_printf("%3d %s\n", n, LAW[(n - 1) % 6]);
    con_write(LAW_END);
    con_read_key();
    con_window_close(id);
}

// A window inside a window: each closes in turn, the one under it as it was.
void menu_nest()
{
    int outer = 0, inner = 0;
    con_window_open(6, 8, 56, 14, TEXT_STYLE, OUTER_TITLE, &outer);
    con_write(OUTER_TEXT);
    con_window_open(22, 12, 36, 8, INNER_STYLE, INNER_TITLE, &inner);
    con_write(INNER_TEXT);
    con_write(ANY_KEY);
    con_read_key();
    con_window_close(inner);
    con_write(CLOSED);
    con_write(ANY_KEY);
    con_read_key();
    con_window_close(outer);
}

int menu_run(int, char**)
{
    // The mode, a frame buffer, the fonts and the keyboard handler, from
    // whose queue the console reads keys; without them it has said why.
    std::uint8_t* fb = session_open();
    if (!fb)
        return 1;
    // The symbols (the frames' pieces among them) and the hanja, and the
    // Hanja key's dictionary: without them frames are drawn with lines of
    // the console's own, hanja as blank cells, and F9 does nothing.
    han_load_ks_fonts("HANJA.FNT", "SYMBOL.FNT");
    han_dic_open("HANJA.DIC");

    con_init(fb); // the whole screen is the first window
    con_set_colours(WHITE, BLUE);
    con_clear();
    con_goto(20, 28);
    con_write(HELP);
    int title = 0;
    con_window_open(14, 1, 52, 4, TITLE_STYLE, TITLE, &title);
    con_goto(7, 0);
    con_write(WELCOME);

    // The list opens where the last pick was; Escape is -1.
    for (int pick = 0;;) {
        pick = con_choose(26, 8, 28, 6, LIST_STYLE, MENU, ITEMS, 4, pick, 0);
        if (pick == 0)
            menu_ask_name();
        else if (pick == 1)
            menu_print_law();
        else if (pick == 2)
            menu_nest();
        else
            break;
    }

    con_init(nullptr); // the console's windows given back
    session_close(fb);
    return 0;
}

// The name, once one was read, is the program's result: the runner prints
// it in UTF-8.
const std::uint8_t* menu_result()
{
    return name[0] != 0 ? name : nullptr;
}

const HfProgram menu_program = {"menu", menu_run, menu_result};

} // namespace

int main(int argc, char** argv) { return hf_main(argc, argv, menu_program); }
