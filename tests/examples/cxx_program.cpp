// cxx_program.cpp - ordinary C++ on both PCs: the install test builds it
// for the host with g++ and for DOS with hanframe-dos-c++, runs the DOS one
// with `hanframe dos`, and holds the two outputs to be the same.  It
// sorts a vector of strings, throws an exception two calls down past
// objects whose destructors have to run on the way, and uses the library's
// other everyday parts: static objects, new and delete, unique_ptr,
// optional, map, function and RTTI.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct Trace {
    std::string name;
    explicit Trace(std::string n) : name(std::move(n)) { std::printf("made %s\n", name.c_str()); }
    ~Trace() { std::printf("destroyed %s\n", name.c_str()); }
};

Trace static_trace("the static object");

struct Shape {
    virtual ~Shape() = default;
    virtual const char* kind() const = 0;
};
struct Circle : Shape {
    const char* kind() const override { return "circle"; }
};

void two_down(int n)
{
    Trace inner("the object two calls down");
    if (n > 1)
        throw std::out_of_range("thrown two calls down, with n = " + std::to_string(n));
}

void one_down(int n)
{
    Trace outer("the object one call down");
    two_down(n);
    std::printf("not reached\n");
}

} // namespace

int main()
{
    std::vector<std::string> words{"pear", "apple", "fig", "banana", "cherry", "apricot"};
    std::sort(words.begin(), words.end());
    std::printf("sorted:");
    for (const std::string& w : words)
        std::printf(" %s", w.c_str());
    std::printf("\n");

    std::map<std::string, std::size_t> lengths;
    for (const std::string& w : words)
        lengths[w] = w.size();
    std::function<bool(const std::string&)> long_word = [&](const std::string& w) { return lengths[w] > 5; };
    std::printf("long words: %ld\n", static_cast<long>(std::count_if(words.begin(), words.end(), long_word)));

    auto numbers = std::make_unique<int[]>(1000);
    for (int i = 0; i < 1000; i++)
        numbers[i] = (i * 7919) % 1000;
    std::sort(numbers.get(), numbers.get() + 1000);
    std::optional<int> middle = numbers[500];
    std::printf("middle of 1000: %d\n", middle.value_or(-1));

    std::unique_ptr<Shape> shape(new Circle);
    std::printf("a %s, found by dynamic_cast: %s\n", shape->kind(),
                dynamic_cast<Circle*>(shape.get()) ? "yes" : "no");

    try {
        one_down(2);
    } catch (const std::exception& e) {
        std::printf("caught %s: %s\n", typeid(e).name(), e.what());
    }
    return 0;
}
