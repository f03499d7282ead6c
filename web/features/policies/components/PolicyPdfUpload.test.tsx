// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { PolicyPdfUpload, type PolicyPdfUploadProps } from './PolicyPdfUpload';

function renderUpload(props: Partial<PolicyPdfUploadProps> = {}) {
  const writer = { put: vi.fn(async () => {}), bulkPut: vi.fn(async () => {}), putTeacher: vi.fn(async () => {}) };
  const { store } = createAppStore({ writer, clearDerivedKey: () => {} });
  const handlers = { onUploaded: vi.fn(), onRemove: vi.fn() };
  render(
    <Provider store={store}>
      <PolicyPdfUpload pdfUrl={null} pdfFileName={null} {...handlers} {...props} />
    </Provider>,
  );
  return handlers;
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('PolicyPdfUpload', () => {
  it('offline: the chooser is disabled and says why', () => {
    renderUpload({ isOnline: false });
    expect(screen.getByRole('button', { name: /Choose a PDF/ })).toHaveProperty('disabled', true);
    screen.getByText("PDF upload needs a connection — you're offline right now.");
  });

  it('refuses a file that is not a PDF inline, sending nothing', async () => {
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    const { onUploaded } = renderUpload();
    const file = new File(['hello'], 'notes.txt', { type: 'text/plain' });
    fireEvent.change(screen.getByLabelText('PDF file'), { target: { files: [file] } });
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('Please choose a PDF file.'));
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(onUploaded).not.toHaveBeenCalled();
  });

  it('with a file: its name, "Open", and a remove button unless disabled', () => {
    const { onRemove } = renderUpload({ pdfUrl: 'https://s/uploads/policies/a.pdf', pdfFileName: null });
    screen.getByText('policy.pdf');
    screen.getByTitle('Open in a new tab');
    fireEvent.click(screen.getByTitle('Remove'));
    expect(onRemove).toHaveBeenCalled();
    cleanup();
    renderUpload({ pdfUrl: 'https://s/uploads/policies/a.pdf', disabled: true });
    expect(screen.queryByTitle('Remove')).toBeNull();
  });
});
