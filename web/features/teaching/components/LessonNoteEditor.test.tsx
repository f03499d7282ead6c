// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import type { SchemeFillWeek } from '../types';
import { LessonNoteEditor } from './LessonNoteEditor';

// Dictation has its own tests; here it stays idle.
vi.mock('@/features/voice', () => ({
  useVoiceCapture: () => ({
    isRecording: false,
    isTranscribing: false,
    error: null,
    start: async () => true,
    stop: async () => null,
  }),
}));

afterEach(cleanup);

const weekOf = (overrides: Partial<SchemeFillWeek>): SchemeFillWeek => ({
  weekNumber: 3,
  topicTitle: '',
  objective: '',
  needsTopic: false,
  needsObjective: false,
  editable: true,
  ...overrides,
});

function openEditor(planWeek: SchemeFillWeek, schemeNote: string | null = null) {
  const onSave = vi.fn(async () => true);
  // The store is there because the rich-text editor reports through toasts once it has loaded.
  render(
    <Provider store={storeWithToasts().store}>
      <LessonNoteEditor
        note={null}
        weekNumber={3}
        classSection="s1"
        subject="math"
        term="t1"
        school="school-1"
        schemeOfWorkWeek={null}
        planWeek={planWeek}
        schemeNote={schemeNote}
        onSave={onSave}
        onResolveFlag={async () => null}
        onClose={() => {}}
        isSaving={false}
        isResolvingFlag={false}
      />
    </Provider>,
  );
  return { dialog: within(screen.getByRole('dialog', { name: 'Week 3 — Lesson Note' })), onSave };
}

describe('the lesson-note editor’s week of the scheme of work', () => {
  it.each([
    [
      'a locked week with a topic but no objective: its topic and why it cannot be filled',
      weekOf({ topicTitle: 'Fractions', needsObjective: true, editable: false }),
      ['Scheme of work: Fractions', 'The scheme of work is approved.'],
    ],
    [
      'a locked week with nothing missing: its topic and objective only',
      weekOf({ topicTitle: 'Fractions', objective: '<p>add fractions</p>', editable: false }),
      ['Scheme of work: Fractions. add fractions'],
    ],
  ])('shows, for %s', (_, week, texts) => {
    const { dialog } = openEditor(week, 'The scheme of work is approved.');
    for (const text of texts) expect(dialog.getByText(text)).toBeTruthy();
    expect(dialog.queryByRole('region', { name: 'Scheme of work for this week' })).toBeNull();
    if (texts.length === 1) expect(dialog.queryByText('The scheme of work is approved.')).toBeNull();
  });

  it('asks only for the missing objective and hands over an empty topic', async () => {
    const { dialog, onSave } = openEditor(weekOf({ topicTitle: 'Fractions', needsObjective: true }));
    expect(
      dialog.getByText(/^The scheme of work has no objective for this week yet\..* Topic: Fractions\.$/),
    ).toBeTruthy();
    expect(dialog.queryByPlaceholderText('Topic, e.g. Fractions')).toBeNull();
    fireEvent.change(dialog.getByPlaceholderText('e.g. add fractions with different denominators'), {
      target: { value: '  add two fractions  ' },
    });
    await act(async () => {
      fireEvent.click(dialog.getByRole('button', { name: 'Save' }));
    });
    expect(onSave).toHaveBeenCalledWith(expect.objectContaining({ weekNumber: 3, school: 'school-1' }), {
      topic: '',
      objective: 'add two fractions',
    });
  });
});
