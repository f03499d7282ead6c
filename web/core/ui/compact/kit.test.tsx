// @vitest-environment jsdom
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable } from '@apollo/client';
import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import {
  KitDialog,
  KitField,
  KitInput,
  KitModal,
  KitSelect,
  KitTable,
  KitTextArea,
  PersonPicker,
  PERSON_SEARCH_DELAY_MS,
} from './kit';
import { answerFailure, confirmDelete, formatDate, humanizeEnum, useRunMutation } from './kitHelpers';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const newStore = createNoticesStore;

function pressAndClick(element: HTMLElement) {
  fireEvent.mouseDown(element);
  fireEvent.click(element);
}

describe('KitTable', () => {
  const columns = [{ head: 'Name', cell: (row: { id: string; name: string }) => row.name }];
  const rows = [{ id: '1', name: 'Ada' }];
  it.each<[string, { loading?: boolean; error?: { message: string } }, typeof rows, string | null, boolean]>([
    ['an error, even with rows', { error: { message: 'Server unreachable' } }, rows, 'Server unreachable', false],
    ['loading without rows', { loading: true }, [], 'Loading…', false],
    ['loading with rows already there', { loading: true }, rows, null, true],
    ['no rows', {}, [], 'Nothing here yet.', false],
  ])('shows %s', (_name, state, list, text, tableShown) => {
    render(<KitTable columns={columns} rows={list} state={state} />);
    if (text) expect(screen.getByText(text)).toBeTruthy();
    expect(!!screen.queryByRole('table')).toBe(tableShown);
  });
});

describe('KitModal', () => {
  it('shows only "Close" without onSave', () => {
    render(<KitModal title="Details" onClose={() => {}} />);
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(['Close']);
  });

  it('disables saving while it saves', () => {
    render(<KitModal title="Edit" onClose={() => {}} onSave={() => {}} saving />);
    const save = screen.getByRole('button', { name: 'Saving…' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeTruthy();
  });

  /** A screen whose dialog, like many, will not close while it is busy. */
  function Screen({ busy = false }: { busy?: boolean }) {
    const [open, setOpen] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          Edit class
        </button>
        {open && (
          <KitModal title={<em>Edit class</em>} onClose={() => !busy && setOpen(false)} onSave={() => {}} saving={busy}>
            <KitField label="Name">
              <KitInput />
            </KitField>
          </KitModal>
        )}
      </>
    );
  }

  it('is named by its title, takes focus in, keeps Tab inside and gives focus back when Escape closes it', () => {
    render(<Screen />);
    const opener = screen.getByRole('button', { name: 'Edit class' });
    opener.focus();
    fireEvent.click(opener);
    const dialog = screen.getByRole('dialog', { name: 'Edit class' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    const name = screen.getByRole('textbox', { name: 'Name' });
    const save = screen.getByRole('button', { name: 'Save' });
    expect(document.activeElement).toBe(name);

    save.focus();
    expect(fireEvent.keyDown(save, { key: 'Tab' })).toBe(false);
    expect(document.activeElement).toBe(name);
    expect(fireEvent.keyDown(name, { key: 'Tab', shiftKey: true })).toBe(false);
    expect(document.activeElement).toBe(save);

    fireEvent.keyDown(save, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('stays open on Escape while the screen refuses to close it, as it does for "Cancel"', () => {
    render(<Screen busy />);
    fireEvent.click(screen.getByRole('button', { name: 'Edit class' }));
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Escape' });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(screen.getByRole('dialog', { name: 'Edit class' })).toBeTruthy();
  });

  it.each<[string, (dialog: HTMLElement) => void, boolean]>([
    ['its "×"', () => fireEvent.click(screen.getByRole('button', { name: 'Close' })), true],
    ['a click on the dimmed page', (dialog) => fireEvent.click(dialog.parentElement as HTMLElement), true],
    [
      'a press on the dimmed page, once for its press and click',
      (dialog) => pressAndClick(dialog.parentElement!),
      true,
    ],
    ['a click inside the box', (dialog) => fireEvent.click(dialog), false],
    [
      'a press in the box let go on the dimmed page (text selected)',
      (dialog) => {
        fireEvent.mouseDown(dialog);
        fireEvent.click(dialog.parentElement!);
      },
      false,
    ],
  ])('when dismissible, closes by %s, and still opens on its first field', (_way, act, closes) => {
    const onClose = vi.fn();
    render(
      <KitModal title="New Facility" dismissible onClose={onClose} onSave={() => {}}>
        <KitField label="Name">
          <KitInput />
        </KitField>
      </KitModal>,
    );
    expect(document.activeElement).toBe(screen.getByRole('textbox', { name: 'Name' }));
    act(screen.getByRole('dialog', { name: 'New Facility' }));
    expect(onClose).toHaveBeenCalledTimes(closes ? 1 : 0);
  });

  it.each<[string, { label?: string; focusBox?: boolean; outsideCloses?: boolean }, string, boolean]>([
    ['its label, focus on its first control, outside click ignored', { label: 'Week 3' }, 'Close', false],
    ['its own heading, focus on the box, outside click closing', { focusBox: true, outsideCloses: true }, '', true],
  ])("a box of the screen's own markup is named by %s", (_case, props, focused, outsideCloses) => {
    const onClose = vi.fn();
    render(
      <KitDialog labelledBy="own-heading" onClose={onClose} {...props}>
        <h3 id="own-heading">Week 3</h3>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </KitDialog>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Week 3' });
    expect(document.activeElement).toBe(focused ? screen.getByRole('button', { name: focused }) : dialog);
    fireEvent.click(dialog.parentElement as HTMLElement);
    expect(onClose).toHaveBeenCalledTimes(outsideCloses ? 1 : 0);
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(outsideCloses ? 2 : 1);
  });

  it('gives focus back to its opener even when a field inside focused itself as it mounted', () => {
    function Opener() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
          {open && (
            <KitDialog label="Note" onClose={() => setOpen(false)}>
              <button type="button">Help</button>
              {/* eslint-disable-next-line jsx-a11y/no-autofocus -- the case under test */}
              <input aria-label="Text" autoFocus />
            </KitDialog>
          )}
        </>
      );
    }
    render(<Opener />);
    const opener = screen.getByRole('button', { name: 'Open' });
    opener.focus();
    fireEvent.click(opener);
    const field = screen.getByRole('textbox', { name: 'Text' });
    expect(document.activeElement).toBe(field);
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it('closes only the innermost of two dialogs on Escape', () => {
    const outer = vi.fn();
    const inner = vi.fn();
    render(
      <KitModal title="Outer" onClose={outer}>
        <KitModal title="Inner" onClose={inner} />
      </KitModal>,
    );
    const innerClose = screen.getAllByRole('button', { name: 'Close' })[0];
    fireEvent.keyDown(innerClose, { key: 'Escape' });
    expect(inner).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });
});

it('KitSelect shows bare values through humanizeEnum and keeps [value, label] pairs', () => {
  render(<KitSelect options={['FULL_TIME', ['PT', 'Part-timer']]} placeholder="" aria-label="Kind" />);
  expect(screen.getAllByRole('option').map((o) => [o.getAttribute('value'), o.textContent])).toEqual([
    ['', ''],
    ['FULL_TIME', 'Full time'],
    ['PT', 'Part-timer'],
  ]);
});

// A placeholder is out of sight once something is typed, so a control with no other name keeps
// it as its label; a visible label or a name given by the screen wins.
it.each<[string, React.ReactElement, string, string | null]>([
  [
    'an input named by its placeholder alone',
    <KitInput placeholder="Search fees" defaultValue="Tuition" />,
    'Search fees',
    'Search fees',
  ],
  [
    'a text area named by its placeholder alone',
    <KitTextArea placeholder="Anything else" />,
    'Anything else',
    'Anything else',
  ],
  [
    'a select named by its placeholder option',
    <KitSelect options={['FIRST_TERM']} placeholder="All terms" />,
    'All terms',
    'All terms',
  ],
  [
    'an input in a labelled field',
    <KitField label="Name">
      <KitInput placeholder="e.g. Tuition" />
    </KitField>,
    'Name',
    null,
  ],
  [
    'an input with its own name',
    <KitInput placeholder="Search" aria-label="Search fees" />,
    'Search fees',
    'Search fees',
  ],
  [
    'an input with an id for an outside label',
    <>
      <label htmlFor="fee">Fee</label>
      <KitInput id="fee" placeholder="e.g. Tuition" />
    </>,
    'Fee',
    null,
  ],
])('%s keeps a name', (_name, ui, name, ariaLabel) => {
  render(ui);
  const control = screen.getByLabelText(name);
  expect(control.getAttribute('aria-label')).toBe(ariaLabel);
});

describe('helpers', () => {
  it.each([
    ['FULL_TIME', 'Full time'],
    ['', ''],
    [undefined, ''],
  ])('humanizeEnum(%j) → %j', (value, expected) => {
    expect(humanizeEnum(value)).toBe(expected);
  });

  it.each<[string | null, boolean, string]>([
    ['2025-03-05T14:30:00', false, '05 Mar 2025'],
    ['2025-03-05T14:30:00', true, '5 Mar 2025, 14:30'],
    ['not a date', false, ''],
    ['', false, ''],
    [null, true, ''],
  ])('formatDate(%j, %s) → %j', (value, withTime, expected) => {
    expect(formatDate(value, withTime)).toBe(expected);
  });
});

describe('answerFailure', () => {
  const FALLBACK = 'Could not record the payment.';
  it.each<[string, Parameters<typeof answerFailure>[0] & { data?: unknown }, string | undefined]>([
    ['an answer with data and no errors went through', { data: { id: 'p1' } }, undefined],
    ['an empty errors list went through', { data: { id: 'p1' }, errors: [] }, undefined],
    ['data beside errors without words is a failure', { data: { id: 'p1' }, errors: [{ message: '' }] }, FALLBACK],
    ['blank words are no words', { data: { id: 'p1' }, errors: [{ message: '   ' }] }, FALLBACK],
    ["Apollo's stand-in for no words is no words", { errors: [{ message: 'Error message not found.' }] }, FALLBACK],
    [
      'the first error with words is told',
      { errors: [{ message: '' }, { message: 'Invoice is paid' }] },
      'Invoice is paid',
    ],
    ['a thrown error is told by its message', { error: new Error('Server down') }, 'Server down'],
  ])('%s', (_, answer, expected) => {
    expect(answerFailure(answer, FALLBACK)).toBe(expected);
  });
});

describe('useRunMutation', () => {
  function setup() {
    const store = newStore();
    const wrapper = ({ children }: { children: ReactNode }) => <Provider store={store}>{children}</Provider>;
    const { result } = renderHook(() => useRunMutation(), { wrapper });
    return { store, run: result.current };
  }

  it('returns nothing and shows the first server error of an answer that did not reject', async () => {
    const { store, run } = setup();
    const result = await run(
      Promise.resolve({ data: null, errors: [{ message: 'Fee type exists' }, { message: 'other' }] }),
      'Saved',
    );
    expect(result).toBeUndefined();
    expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Fee type exists' });
  });

  it.each([
    ['without a fallback', undefined, 'Something went wrong.'],
    ['with the screen’s fallback', 'Could not save settings.', 'Could not save settings.'],
  ])('shows an answer whose errors carry no message as a failure, %s', async (_, fallback, shown) => {
    const { store, run } = setup();
    const answer = { data: { updateStudent: { id: 's1' } }, errors: [{ message: '' }] };
    expect(await run(Promise.resolve(answer), 'Saved', fallback)).toBeUndefined();
    expect(store.getState().notification).toMatchObject({ result: 'error', message: shown });
  });

  it('shows a rejection as an error', async () => {
    const { store, run } = setup();
    expect(await run(Promise.reject(new Error('Failed to fetch')))).toBeUndefined();
    expect(store.getState().notification).toMatchObject({ result: 'error', message: 'Failed to fetch' });
  });

  it('returns the data and shows the success message', async () => {
    const { store, run } = setup();
    expect(await run(Promise.resolve({ data: { ok: true } }), 'Saved')).toEqual({ ok: true });
    expect(store.getState().notification).toMatchObject({ result: 'success', message: 'Saved' });
    expect(await run(Promise.resolve({}))).toEqual({});
  });
});

describe('PersonPicker', () => {
  function renderPicker() {
    const searches: unknown[] = [];
    const link = new ApolloLink((operation) => {
      searches.push(operation.variables);
      return Observable.of({
        data: {
          schoolPeople: [{ __typename: 'SchoolPerson', id: 'p1', kind: 'STAFF', name: 'Ada Obi', detail: 'Bursar' }],
        },
      });
    });
    const client = new ApolloClient({ link, cache: new InMemoryCache() });
    const onChange = vi.fn();
    render(
      <ApolloProvider client={client}>
        <PersonPicker kind="STAFF" onChange={onChange} />
      </ApolloProvider>,
    );
    return { searches, onChange, input: screen.getByPlaceholderText('Type a name or student ID') };
  }

  it('neither searches nor lists anything for one letter', async () => {
    vi.useFakeTimers();
    const { searches, input } = renderPicker();
    fireEvent.change(input, { target: { value: 'a' } });
    await act(async () => void vi.advanceTimersByTime(PERSON_SEARCH_DELAY_MS * 2));
    expect(searches).toEqual([]);
    expect(screen.queryByText('No one found.')).toBeNull();
  });

  it('sends one search for all three letters typed within the pause, then lists the people', async () => {
    vi.useFakeTimers();
    const { searches, input, onChange } = renderPicker();
    fireEvent.change(input, { target: { value: 'ad' } });
    await act(async () => void vi.advanceTimersByTime(200));
    fireEvent.change(input, { target: { value: ' ada' } });
    await act(async () => void vi.advanceTimersByTime(PERSON_SEARCH_DELAY_MS - 1));
    expect(searches).toEqual([]);
    await act(async () => void vi.advanceTimersByTime(1));
    vi.useRealTimers();
    await vi.waitFor(() => expect(screen.getByRole('button', { name: /Ada Obi/ })).toBeTruthy());
    expect(searches).toEqual([{ search: 'ada', kind: 'STAFF' }]);
    expect(screen.getByRole('button', { name: /Ada Obi/ }).textContent).toBe('Ada Obi Staff · Bursar');
    fireEvent.click(screen.getByRole('button', { name: /Ada Obi/ }));
    expect(onChange).toHaveBeenCalledWith(expect.objectContaining({ id: 'p1', name: 'Ada Obi' }));
  });

  it('shows the picked person with a "Change" link that clears it', () => {
    const onChange = vi.fn();
    const client = new ApolloClient({ link: ApolloLink.empty(), cache: new InMemoryCache() });
    render(
      <ApolloProvider client={client}>
        <PersonPicker value={{ id: 's1', kind: 'STUDENT', name: 'Bola Ade', detail: 'JSS1' }} onChange={onChange} />
      </ApolloProvider>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Change' }));
    expect(onChange).toHaveBeenCalledWith(undefined);
  });
});

it('confirmDelete labels its confirm button "Delete" and answers false on cancel', async () => {
  const answer = confirmDelete('Delete this fee?');
  const labels = Array.from(document.querySelectorAll('button')).map((b) => b.textContent);
  expect(labels).toEqual(['Cancel', 'Delete']);
  fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
  expect(await answer).toBe(false);
});
