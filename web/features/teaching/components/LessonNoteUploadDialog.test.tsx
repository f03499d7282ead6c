// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LessonNoteFileReading } from '../api/uploadLessonNoteFile';
import type { SchemeFillStatus } from '../types';
import { LessonNoteUploadDialog } from './LessonNoteUploadDialog';

/** A Word file read into two weeks, each with a topic. */
const READING: LessonNoteFileReading = {
  link: 'https://files.example/notes.docx',
  fileName: 'notes.docx',
  kind: 'DOCX',
  readable: true,
  html: '<p>Week 1 Fractions</p><p>Week 2 Decimals</p>',
  weeks: [
    { weekNumber: 1, html: '<p>Fractions</p>', topic: 'Fractions', objective: '' },
    { weekNumber: 2, html: '<p>Decimals</p>', topic: 'Decimals', objective: '' },
  ],
};

/** The scheme has no topic yet for week 1 only. */
const SCHEME: SchemeFillStatus = {
  schemeId: 'sow1',
  status: 'DRAFT',
  editable: true,
  note: null,
  totalWeeks: 12,
  weeks: [
    { weekNumber: 1, topicTitle: '', objective: 'add', needsTopic: true, needsObjective: false, editable: true },
    {
      weekNumber: 2,
      topicTitle: 'Decimals',
      objective: 'add',
      needsTopic: false,
      needsObjective: false,
      editable: true,
    },
  ],
};

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

async function openReview() {
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => ({ ok: true, status: 200, json: async () => READING })),
  );
  const onImport = vi.fn(async () => undefined);
  render(
    <LessonNoteUploadDialog
      subject="math"
      term="t1"
      termInfo={{ name: 'First Term' }}
      termOrder={1}
      classSection="s1"
      sections={[{ id: 's1', name: 'JSS 1 A', classGrade: 7 }]}
      schemeFill={SCHEME}
      onImport={onImport}
      onClose={() => {}}
    />,
  );
  const dialog = within(screen.getByRole('dialog', { name: 'Upload lesson notes' }));
  await act(async () => {
    fireEvent.change(dialog.getByLabelText('Lesson-note file'), {
      target: { files: [new File(['x'], 'notes.docx')] },
    });
  });
  await dialog.findByText('Found 2 weeks: 1, 2');
  return { dialog, onImport };
}

describe('the lesson-note upload dialog', () => {
  it.each([
    ['one note per week', 'Save one note per week', { weeks: expect.any(Array) }],
    ['one note for the whole term', 'Keep it as one note for the whole term', { termContent: READING.html }],
  ])('offers and fills the empty scheme week when saving %s', async (_, mode, sent) => {
    const { dialog, onImport } = await openReview();
    fireEvent.click(dialog.getByRole('radio', { name: mode }));
    expect(dialog.getByRole('checkbox', { name: 'Fill the scheme of work (1 empty week)' })).toBeTruthy();
    expect((dialog.getByLabelText('Week 1 topic') as HTMLInputElement).value).toBe('Fractions');
    await act(async () => {
      fireEvent.click(dialog.getByRole('button', { name: 'Save' }));
    });
    expect(onImport).toHaveBeenCalledWith(expect.objectContaining({ classSections: ['s1'], ...sent }), [
      { weekNumber: 1, topic: 'Fractions', objective: '' },
    ]);
  });
});
