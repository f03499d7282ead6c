// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';

const rendered = vi.hoisted(() => ({ calls: 0, fail: false }));
vi.mock('@/core/ui/documents/reactPdf', () => ({
  renderReactPdf: async () => {
    rendered.calls += 1;
    if (rendered.fail) throw new Error('layout failed');
    return new Uint8Array([37, 80, 68, 70]);
  },
}));
const enqueueDownload = vi.hoisted(() => vi.fn(() => 'item-1'));
vi.mock('@/core/ui/downloads/downloadManager', () => ({ enqueueDownload }));

const { GeneratePdfButton } = await import('@/core/ui/pdf/GeneratePdfButton');
const { AnalyticsDownloadButton } = await import('./AnalyticsDownloadButton');

afterEach(() => {
  cleanup();
  enqueueDownload.mockClear();
  rendered.calls = 0;
  rendered.fail = false;
});

const document = () => <></>;
const BUTTONS = [
  ['GeneratePdfButton', () => <GeneratePdfButton document={document} fileName="report.pdf" />, 'Generate PDF Report'],
  [
    'AnalyticsDownloadButton',
    () => <AnalyticsDownloadButton document={document} fileName="report.pdf" />,
    'Download PDF',
  ],
] as const;

function show(button: () => JSX.Element) {
  const store = createNoticesStore();
  render(<Provider store={store}>{button()}</Provider>);
  return store;
}

describe.each(BUTTONS)('%s', (_, button, label) => {
  it('queues one file for two quick presses, then is ready again', async () => {
    show(button);
    const pressed = screen.getByRole('button', { name: label });
    await act(async () => {
      fireEvent.click(pressed);
      fireEvent.click(pressed);
    });
    await screen.findByRole('button', { name: label });
    expect(rendered.calls).toBe(1);
    expect(enqueueDownload).toHaveBeenCalledTimes(1);
    expect(enqueueDownload).toHaveBeenCalledWith({ blob: expect.any(Blob), fileName: 'report.pdf' });
  });

  it('says the build failed and queues nothing', async () => {
    rendered.fail = true;
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = show(button);
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: label })));
    await screen.findByRole('button', { name: label });
    expect(enqueueDownload).not.toHaveBeenCalled();
    expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Failed to generate PDF' });
  });
});

it('does nothing without a document', async () => {
  show(() => <GeneratePdfButton document={null} fileName="report.pdf" />);
  await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Generate PDF Report' })));
  expect(rendered.calls).toBe(0);
});
