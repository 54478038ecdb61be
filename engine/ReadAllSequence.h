#pragma once

namespace engine {

class TransactionEngine;

// Reading every register block in one sequence: connecting, and the menu
// command "读取所有参数". Both request all seven blocks at once and let the
// read dispatcher fetch them one per poll slot; the sequence is complete
// when the Block4300 reply, always the last, is stored.
class ReadAllSequence {
public:
    explicit ReadAllSequence(TransactionEngine &engine);

    // Menu 32771.
    void onReadAll();
    // The connect button's sequence, once it has opened the port.
    void startConnect();
    // After a Block4300 reply is stored.
    void complete();

private:
    TransactionEngine &m_engine;
};

} // namespace engine
