#pragma once

namespace engine {

/// An asynchronous scene load or unload; poll isDone() once per frame.
class AsyncOperation {
  public:
    /// Done no earlier than the frame after the request, also when it failed.
    bool isDone() const { return m_Done; }
    /// False when the operation is done but did not succeed (the reason is on the error log).
    bool succeeded() const { return m_Done && m_Ok; }
    float progress() const { return m_Done ? 1.0f : 0.0f; }

    void Finish(bool ok) {
        m_Done = true;
        m_Ok = ok;
    }

  private:
    bool m_Done = false;
    bool m_Ok = false;
};

} // namespace engine
