// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { Provider } from 'react-redux';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createNoticesStore } from '@/core/ui/notices/testing';
import { clearNotification, notify, resetNotification, setNotification } from '@/core/ui/notices/notificationSlice';
import { CardCarousel } from './CardCarousel';
import { FormContainer } from './FormContainer';
import { Input } from './Input';
import { Prompt } from './Prompt';
import { NotificationPortal } from './NotificationPortal';
import { Radio } from './Radio';
import { Spinner } from './Spinner';
import type { InputKind } from './inputRules';
import inputStyles from './Input.module.css';

afterEach(cleanup);

function renderWithStore(ui: React.ReactElement) {
  const store = createNoticesStore();
  return { store, ...render(<Provider store={store}>{ui}</Provider>) };
}

function Field({
  type,
  len,
  min,
  initial = '',
}: {
  type?: InputKind;
  len?: number;
  min?: number;
  initial?: string | number;
}) {
  const [value, setValue] = useState<string | number>(initial);
  const [touched, setTouched] = useState(false);
  return (
    <>
      <Input
        value={value}
        setValue={setValue}
        type={type}
        len={len}
        min={min}
        IsTouched={touched}
        setIsTouched={setTouched}
        placeholderIfValid="Name"
        placeholderIfInvalid="Enter a valid name"
      />
      <output>{JSON.stringify(value)}</output>
    </>
  );
}

describe('Input', () => {
  it('refuses text longer than its limit with a notice and keeps what it had', () => {
    const { store } = renderWithStore(<Field len={20} />);
    const field = screen.getByPlaceholderText('Name');
    fireEvent.change(field, { target: { value: 'a'.repeat(20) } });
    fireEvent.change(field, { target: { value: 'a'.repeat(21) } });
    expect(document.querySelector('output')!.textContent).toBe(JSON.stringify('a'.repeat(20)));
    expect(store.getState().notification).toMatchObject({
      result: 'error',
      message: "Text can't be longer than 20 characters",
    });
  });

  it('trims the value and turns invalid only once touched', () => {
    renderWithStore(<Field />);
    const field = screen.getByPlaceholderText('Name');
    fireEvent.change(field, { target: { value: ' ab ' } });
    expect(document.querySelector('output')!.textContent).toBe('"ab"');
    expect(field.getAttribute('aria-invalid')).toBe('false');
    fireEvent.blur(field);
    expect(screen.getByPlaceholderText('Enter a valid name').getAttribute('aria-invalid')).toBe('true');
  });

  it.each([
    ['an empty number field passes an empty text', '', '""'],
    ['a typed number passes a number', '7', '7'],
  ])('%s', (_name, typed, expected) => {
    renderWithStore(<Field type="number" min={0} initial={3} />);
    fireEvent.change(screen.getByPlaceholderText('Name'), { target: { value: typed } });
    expect(document.querySelector('output')!.textContent).toBe(expected);
  });

  // The placeholder turns into the error text and vanishes under typed text, so the field keeps
  // its valid placeholder as its name and carries the error as its description; the error line
  // is visible only when a value hides the placeholder.
  it.each<[string, string, boolean, string | null, 'shown' | 'for screen readers' | null]>([
    ['untouched and too short', 'ab', false, null, null],
    ['touched and empty', '', true, 'Enter a valid name', 'for screen readers'],
    ['touched and too short', 'ab', true, 'Enter a valid name', 'shown'],
    ['touched and valid', 'abc', true, null, null],
  ])('%s: keeps its name and describes the error', (_name, typed, touch, description, line) => {
    renderWithStore(<Field />);
    const field = screen.getByRole('textbox', { name: 'Name' });
    fireEvent.change(field, { target: { value: typed } });
    if (touch) fireEvent.blur(field);
    expect(field.getAttribute('aria-label')).toBe('Name');
    expect(field.getAttribute('aria-invalid')).toBe(String(description !== null));
    const describedBy = field.getAttribute('aria-describedby');
    const described = describedBy ? document.getElementById(describedBy) : null;
    expect(described?.textContent ?? null).toBe(description);
    const lineClass = { shown: inputStyles.error, 'for screen readers': inputStyles.hiddenError };
    expect(described?.className ?? null).toBe(line ? lineClass[line] : null);
  });

  it('keeps focus in the field while its error line comes and goes', () => {
    renderWithStore(<Field />);
    const field = screen.getByRole('textbox', { name: 'Name' });
    fireEvent.blur(field);
    field.focus();
    for (const typed of ['a', 'abc', 'a']) {
      fireEvent.change(field, { target: { value: typed } });
      expect(document.activeElement).toBe(field);
      expect(screen.getByRole('textbox', { name: 'Name' })).toBe(field);
    }
    expect(screen.getByText('Enter a valid name').className).toBe(inputStyles.error);
  });

  it('holds its error line back until a press that left the field has made its click', async () => {
    renderWithStore(
      <>
        <Field />
        <button type="submit">Continue</button>
      </>,
    );
    const field = screen.getByRole('textbox', { name: 'Name' });
    const submit = screen.getByRole('button', { name: 'Continue' });
    fireEvent.change(field, { target: { value: 'ab' } });
    fireEvent.pointerDown(submit);
    fireEvent.blur(field);
    // Described at once, but not yet drawn: the button below must not move under the pointer.
    const line = document.getElementById(field.getAttribute('aria-describedby')!)!;
    expect(line.textContent).toBe('Enter a valid name');
    expect(line.className).toBe(inputStyles.hiddenError);
    fireEvent.pointerUp(submit);
    await act(() => new Promise((resolve) => setTimeout(resolve)));
    expect(line.className).toBe(inputStyles.error);
  });

  it('shows NaN as an empty, invalid number field instead of the text NaN', () => {
    function NaNField() {
      return (
        <Input
          value={Number.NaN}
          setValue={() => {}}
          type="number"
          min={0}
          IsTouched
          placeholderIfValid="Amount"
          placeholderIfInvalid="Enter an amount"
        />
      );
    }
    renderWithStore(<NaNField />);
    const field = screen.getByPlaceholderText('Enter an amount') as HTMLInputElement;
    expect(field.value).toBe('');
  });
});

describe('Radio', () => {
  it('hands setValue an updater that flips the value', () => {
    const setValue = vi.fn();
    render(<Radio value={false} setValue={setValue} on="Allowed" off="Not allowed" />);
    expect(screen.getByText('Not allowed')).toBeTruthy();
    fireEvent.click(screen.getByRole('switch'));
    expect(setValue.mock.calls[0][0](false)).toBe(true);
  });
});

describe('CardCarousel', () => {
  it('draws only the card for one slide', () => {
    render(
      <CardCarousel slideCount={1} activeIndex={0}>
        Only
      </CardCarousel>,
    );
    expect(screen.queryByRole('tab')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Previous' })).toBeNull();
  });

  it('labels the dots, marks the current one and honours enabled and arrows', () => {
    const onDotClick = vi.fn();
    render(
      <CardCarousel slideCount={3} activeIndex={1} canGoPrev onDotClick={onDotClick} dotEnabled={(i) => i < 2}>
        Two
      </CardCarousel>,
    );
    const dots = screen.getAllByRole('tab');
    expect(dots.map((d) => d.getAttribute('aria-label'))).toEqual(['Go to slide 1', 'Go to slide 2', 'Go to slide 3']);
    expect(dots[1].getAttribute('aria-selected')).toBe('true');
    expect((dots[2] as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Next' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(dots[0]);
    expect(onDotClick).toHaveBeenCalledWith(0);
  });
});

describe('FormContainer', () => {
  function Screen({ open }: { open: boolean }) {
    return (
      <>
        <button type="button">Behind</button>
        <FormContainer showForm={open}>
          <input aria-label="Password" />
          <button type="button" disabled>
            Busy
          </button>
          <button type="button">Unlock</button>
        </FormContainer>
      </>
    );
  }

  it('takes focus when it opens and keeps Tab inside, past disabled controls, both ways', () => {
    const { rerender } = render(<Screen open={false} />);
    screen.getByRole('button', { name: 'Behind' }).focus();
    rerender(<Screen open />);
    const password = screen.getByLabelText('Password');
    const unlock = screen.getByRole('button', { name: 'Unlock' });
    expect(document.activeElement).toBe(password);

    unlock.focus();
    expect(fireEvent.keyDown(unlock, { key: 'Tab' })).toBe(false);
    expect(document.activeElement).toBe(password);
    expect(fireEvent.keyDown(password, { key: 'Tab', shiftKey: true })).toBe(false);
    expect(document.activeElement).toBe(unlock);
    // Between the ends the browser moves focus as usual.
    password.focus();
    expect(fireEvent.keyDown(password, { key: 'Tab' })).toBe(true);
  });
});

describe('Prompt', () => {
  function Screen({ onCancel }: { onCancel: () => void }) {
    const [show, setShow] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setShow(true)}>
          Remove
        </button>
        <Prompt header="Remove the club?" text="Its members stay." show={show} setShow={setShow} cancel={onCancel} />
      </>
    );
  }

  it('is named by its header, takes focus, and cancels on Escape, giving focus back', () => {
    const onCancel = vi.fn();
    render(<Screen onCancel={onCancel} />);
    const opener = screen.getByRole('button', { name: 'Remove' });
    opener.focus();
    fireEvent.click(opener);
    const dialog = screen.getByRole('dialog', { name: 'Remove the club?' });
    expect(dialog.getAttribute('aria-describedby')).toBe(screen.getByText('Its members stay.').id);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Cancel' }));
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(opener);
  });
});

describe('Spinner', () => {
  it('draws a percentage circle in place of the ring for a figure, and the ring without one', async () => {
    const { unmount } = render(<Spinner message="Saving" progress={40} />);
    const status = screen.getByRole('status');
    // The circle's code loads on its first showing.
    await vi.waitFor(() => expect(status.querySelector('svg.CircularProgressbar')).toBeTruthy());
    expect(status.querySelector('span[aria-hidden="true"]')).toBeNull();
    expect(status.textContent).toMatch(/\d+%Saving$/);
    unmount();
    render(<Spinner message="Saving" progress="" />);
    expect(screen.getByRole('status').querySelector('span[aria-hidden="true"]')).toBeTruthy();
    expect(screen.getByRole('status').querySelector('svg')).toBeNull();
  });
});

describe('NotificationPortal', () => {
  it('shows the loading overlay until the next notification replaces it', () => {
    const { store } = renderWithStore(<NotificationPortal />);
    act(() => void store.dispatch(setNotification(notify('loading', 'Logging in...'))));
    expect(screen.getByText('Logging in...')).toBeTruthy();
    act(() => void store.dispatch(setNotification(notify('success', 'Welcome'))));
    expect(screen.queryByText('Logging in...')).toBeNull();
  });

  it('raises a toast for each of two identical success messages, and clears them on reset', async () => {
    vi.useFakeTimers({ toFake: ['Date'], now: 1000 });
    const { store } = renderWithStore(<NotificationPortal />);
    act(() => void store.dispatch(setNotification(notify('success', 'Saved'))));
    vi.setSystemTime(2000);
    act(() => void store.dispatch(setNotification(notify('success', 'Saved'))));
    vi.useRealTimers();
    await vi.waitFor(() => expect(screen.getAllByText('Saved')).toHaveLength(2));
    act(() => void store.dispatch(resetNotification()));
    await vi.waitFor(() => expect(screen.queryAllByText('Saved')).toHaveLength(0));
  });

  it('raises a toast for each of two notices set in one moment', async () => {
    const { store } = renderWithStore(<NotificationPortal />);
    act(() => {
      store.dispatch(setNotification(notify('info', 'Will reopen when online')));
      store.dispatch(setNotification(notify('success', 'Assignment reopened. Students can submit again.')));
    });
    await vi.waitFor(() => expect(screen.getByText('Will reopen when online')).toBeTruthy());
    expect(screen.getByText('Assignment reopened. Students can submit again.')).toBeTruthy();
  });

  it('clears a notification by its id, but not one set after it', async () => {
    const { store } = renderWithStore(<NotificationPortal />);
    const syncing = setNotification(notify('info', 'Syncing assignments…'));
    act(() => void store.dispatch(syncing));
    await vi.waitFor(() => expect(screen.getByText('Syncing assignments…')).toBeTruthy());
    act(() => void store.dispatch(clearNotification(syncing.meta.at)));
    await vi.waitFor(() => expect(screen.queryByText('Syncing assignments…')).toBeNull());
    const failed = setNotification(notify('error', 'Sync failed'));
    act(() => void store.dispatch(failed));
    act(() => void store.dispatch(clearNotification(syncing.meta.at)));
    expect(store.getState().notification.id).toBe(failed.meta.at);
  });

  it('shows the alert card until "Ok" clears the notification', () => {
    const { store } = renderWithStore(<NotificationPortal />);
    act(
      () =>
        void store.dispatch(
          setNotification(notify('alert', 'Your session has expired. Please log in again.', 'Session Expired')),
        ),
    );
    expect(screen.getByRole('heading', { name: 'Session Expired' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Ok' }));
    expect(store.getState().notification.notify).toBe(false);
    expect(screen.queryByText('Session Expired')).toBeNull();
  });
});
