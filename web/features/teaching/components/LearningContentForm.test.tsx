// @vitest-environment jsdom
import { ApolloProvider } from '@apollo/client';
import { fireEvent, render, screen, within } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it, vi } from 'vitest';
import { createFakeServer } from '@/core/app/testing/fakeServer';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { formValues, type LearningContent } from '../utils/learningContent';
import { LearningContentForm } from './LearningContentForm';

const SUBJECTS = [{ key: 'science', label: 'Science' }];

function renderForm(item: Partial<LearningContent> | null, onSave = vi.fn()) {
  const server = createFakeServer({ LearningModuleItemOptions: () => ({ myLearningContent: { items: [] } }) });
  const initial = formValues(
    item ? ({ id: 'c1', type: 'FACT', title: 'Tides', isPublished: false, ...item } as LearningContent) : null,
  );
  render(
    <ApolloProvider client={server.client}>
      <Provider store={storeWithToasts().store}>
        <LearningContentForm
          initial={initial}
          editingId={item ? 'c1' : null}
          willUnpublish={false}
          subjects={SUBJECTS}
          saving={false}
          onSave={onSave}
          onClose={() => {}}
        />
      </Provider>
    </ApolloProvider>,
  );
  return within(screen.getByRole('dialog'));
}

const saveButton = (dialog: ReturnType<typeof within>, name: string) =>
  dialog.getByRole('button', { name }) as HTMLButtonElement;

describe('the learning content form', () => {
  it('keeps an old category as an extra choice until a subject is picked', () => {
    const dialog = renderForm({ category: 'nature' });
    const subject = dialog.getByRole('combobox', { name: /^Subject/ }) as HTMLSelectElement;
    expect(subject.value).toBe('nature');
    expect([...subject.options].map((o) => o.text)).toEqual([
      '— pick a subject —',
      'Science',
      'nature (old category, pick a subject)',
    ]);
  });

  it('warns of reversed grades and blocks the save until they are put right', () => {
    const onSave = vi.fn();
    const dialog = renderForm(null, onSave);
    expect(saveButton(dialog, 'Save as draft').disabled).toBe(true);
    fireEvent.change(dialog.getByRole('textbox', { name: /^Title/ }), { target: { value: 'Tides' } });
    fireEvent.change(dialog.getByRole('combobox', { name: /^From grade/ }), { target: { value: '6' } });
    fireEvent.change(dialog.getByRole('combobox', { name: /^To grade/ }), { target: { value: '2' } });
    expect(dialog.getByRole('alert').textContent).toBe("'From grade' must not be above 'To grade'.");
    expect(saveButton(dialog, 'Save as draft').disabled).toBe(true);
    fireEvent.change(dialog.getByRole('combobox', { name: /^To grade/ }), { target: { value: '' } });
    expect(dialog.getByText(/^Grade 6 to grade 12\. Grades are the same/)).toBeTruthy();
    fireEvent.click(saveButton(dialog, 'Save as draft'));
    expect(onSave).toHaveBeenCalledWith(expect.objectContaining({ title: 'Tides', gradeFrom: '6', gradeTo: '' }));
  });

  it.each([
    ['BOOK', "Full text (used as the book's content — no separate upload needed)"],
    ['FACT', 'Body / description'],
  ] as const)('labels the body of a %s', (type, label) => {
    const dialog = renderForm({ type, title: 'Tides' });
    expect(dialog.getByLabelText(label).tagName).toBe('TEXTAREA');
  });

  it('keeps a module without items from being saved, and says why', () => {
    const dialog = renderForm({ type: 'MODULE', title: 'Shapes', items: [] });
    const save = saveButton(dialog, 'Save Changes');
    expect(save.disabled).toBe(true);
    expect(save.title).toBe('Add at least one item to the module');
    expect(dialog.getByText('Nothing yet. Add items from the list below.')).toBeTruthy();
  });
});
