/*
 * Shows message boxes as HTML elements built from script, one at a time. show() passes two C
 * strings into JavaScript, which copies them into a queue on Module; the first entry is the box on
 * screen, and its OK button removes it and starts the next. The call returns at once, without
 * waiting for the button.
 */
#include "engine/platform/web/PageMessageBox.h"

#include <emscripten.h>

namespace engine {

namespace {
EM_JS(void, web_message_box, (const char* title, const char* text), {
    if (typeof document === 'undefined') return;
    var queue = Module.engineBoxes || (Module.engineBoxes = []);
    queue.push([UTF8ToString(title), UTF8ToString(text)]);
    if (queue.length > 1) return;
    var showNext = function() {
        var box = queue[0];
        var shade = document.createElement('div');
        shade.className = 'engine-msgbox';
        shade.setAttribute('role', 'alertdialog');
        shade.style.cssText = 'position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
                              'background:rgba(0,0,0,0.45);z-index:10;font:16px sans-serif';
        var panel = document.createElement('div');
        panel.style.cssText = 'background:#fff8ec;color:#3a2a1a;border-radius:12px;padding:18px 20px;' +
                              'max-width:80vw;max-height:70vh;overflow:auto;box-shadow:0 6px 24px rgba(0,0,0,0.4)';
        if (box[0]) {
            var h = document.createElement('div');
            h.style.cssText = 'font-weight:bold;margin-bottom:8px';
            // textContent shows the string literally, so markup in a title is not parsed; the text
            // below is set the same way.
            h.textContent = box[0];
            panel.appendChild(h);
        }
        var p = document.createElement('div');
        p.style.cssText = 'white-space:pre-wrap;margin-bottom:14px';
        p.textContent = box[1];
        panel.appendChild(p);
        var ok = document.createElement('button');
        ok.textContent = 'OK';
        ok.style.cssText = 'font:inherit;padding:6px 22px;border-radius:8px;border:1px solid #a07040;background:#ffd890';
        ok.onclick = function(e) {
            e.stopPropagation();
            shade.remove();
            // The entry leaves the queue only here, on OK, so a second message arriving while a
            // box is open makes the length 2 and just waits.
            queue.shift();
            if (queue.length) showNext();
        };
        panel.appendChild(ok);
        shade.appendChild(panel);
        document.body.appendChild(shade);
        ok.focus();
    };
    showNext();
});
}  // namespace

void PageMessageBox::show(const std::string& title, const std::string& text) {
    web_message_box(title.c_str(), text.c_str());
}

}  // namespace engine
