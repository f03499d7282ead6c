// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { answerLine, makeDocx, paragraph } from '../utils/import/docxFixtures';
import { importDraftKey } from '../utils/import/importReview';
import { PDF_UNREADABLE_MESSAGE } from '@/core/ui/documents/pdfViewer';

const fakes = vi.hoisted(() => ({
  path: null as string | null,
  bytes: new Uint8Array() as Uint8Array<ArrayBufferLike>,
  userId: 'T1',
  /** When set, reading the file waits for the test to let it go. */
  held: null as Promise<void> | null,
}));
vi.mock('@/core/native/services', () => ({
  openDialog: async () => fakes.path,
  readFile: async () => {
    await fakes.held;
    return fakes.bytes;
  },
}));
// The AI suggestion in the question list asks the server; the review's own behaviour is tested here.
vi.mock('./AiEnhanceSuggestion', () => ({ AiEnhanceSuggestion: () => null }));
vi.mock('@/core/app/session/authSession', () => ({ readAuthSession: () => ({ id: fakes.userId }) }));

import { DocumentImportPanel, NO_QUESTIONS_MESSAGE, PARSE_STOPS_AT_STEP } from './DocumentImportPanel';

afterEach(cleanup);
beforeEach(() => {
  localStorage.clear();
  fakes.userId = 'T1';
  fakes.held = null;
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

const onConfirm = vi.fn();
const onCancel = vi.fn();

async function open() {
  const { store, toasts } = storeWithToasts();
  await act(async () => {
    render(
      <Provider store={store}>
        <DocumentImportPanel onConfirm={onConfirm} onCancel={onCancel} />
      </Provider>,
    );
  });
  return toasts;
}

async function choose(path: string | null, bytes: Uint8Array) {
  fakes.path = path;
  fakes.bytes = bytes;
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Choose Document' }));
  });
}

const paperWithIssue = () =>
  makeDocx([
    paragraph('[SECTION: Science]'),
    paragraph('[Q1]'),
    paragraph('Which is a gas?'),
    paragraph('[OPTIONS]'),
    paragraph('A) Oxygen'),
    paragraph('B) Iron'),
    paragraph('C) Salt'),
    paragraph('D) Sand'),
    paragraph('[ANSWER: Helium]'),
    paragraph(answerLine('none')),
  ]);

describe('DocumentImportPanel', () => {
  it('parses a chosen Word file into a review kept for the same user only', async () => {
    const toasts = await open();
    await choose('C:\\papers\\Science.DOCX', await paperWithIssue());
    expect(await screen.findByText('Science.DOCX')).toBeTruthy();
    expect(screen.getByTestId('import-summary').textContent).toBe(
      '1 question found across 1 section. 1 needs attention before import.',
    );
    expect(toasts.some((t) => t.startsWith('warning: No Word heading/list structure'))).toBe(true);
    expect(localStorage.getItem(importDraftKey('T1'))).not.toBeNull();

    cleanup();
    await open();
    expect(screen.getByText('Science.DOCX')).toBeTruthy();
    cleanup();
    fakes.userId = 'T2';
    await open();
    expect(screen.queryByText('Science.DOCX')).toBeNull();

    cleanup();
    fakes.userId = 'T1';
    await open();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Import 1 Question' })));
    expect(onConfirm).toHaveBeenCalledWith([expect.objectContaining({ name: 'Science' })]);
    expect(localStorage.getItem(importDraftKey('T1'))).toBeNull();
  });

  it.each([
    ['random bytes named .PDF', '/home/t/scan.PDF', new Uint8Array([1, 2, 3, 4]), PDF_UNREADABLE_MESSAGE],
    ['a text file named .docx', '/home/t/notes.docx', new TextEncoder().encode('plain words'), /zip/i],
    ['a document without questions', '/home/t/letter.docx', null, NO_QUESTIONS_MESSAGE],
  ])('shows why %s cannot be imported and offers another choice', async (_, path, bytes, message) => {
    await open();
    await choose(path, bytes ?? (await makeDocx([paragraph('Dear parents, the term ends on Friday.')])));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toMatch(message);
    expect(screen.getByRole('button', { name: 'Choose Document' })).toBeTruthy();
  });

  it('shows the parse as a job that Cancel ends once the file is read, keeping no review and no draft', async () => {
    let release = () => {};
    fakes.held = new Promise<void>((resolve) => (release = resolve));
    const toasts = await open();
    await choose('/home/t/Science.docx', await paperWithIssue());
    expect(screen.getByRole('progressbar', { name: 'Parsing Science.docx…' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('status').textContent).toContain(PARSE_STOPS_AT_STEP);

    await act(async () => release());
    expect(await screen.findByRole('button', { name: 'Choose Document' })).toBeTruthy();
    expect(screen.queryByLabelText('Import review')).toBeNull();
    expect(localStorage.getItem(importDraftKey('T1'))).toBeNull();
    expect(toasts).toEqual([]);
  });

  it('drops a kept review that does not parse, silently', async () => {
    localStorage.setItem(importDraftKey('T1'), '{"parsed":');
    await open();
    expect(screen.getByRole('button', { name: 'Choose Document' })).toBeTruthy();
    expect(localStorage.getItem(importDraftKey('T1'))).toBeNull();
  });
});
