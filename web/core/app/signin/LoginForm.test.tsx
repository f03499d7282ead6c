// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAppStore } from '@/core/app/store/store';
import { LoginForm } from './LoginForm';

afterEach(cleanup);

function renderForm(props: Partial<Parameters<typeof LoginForm>[0]> = {}) {
  const loginHandler = vi.fn();
  const signupHandler = vi.fn();
  const { store } = createAppStore({
    writer: { put: async () => {}, bulkPut: async () => {}, putTeacher: async () => {} },
  });
  render(
    <Provider store={store}>
      <MemoryRouter>
        <LoginForm header="Teacher" loginHandler={loginHandler} signupHandler={signupHandler} {...props} />
      </MemoryRouter>
    </Provider>,
  );
  const fill = (email: string, password: string) => {
    fireEvent.change(document.getElementById('signin-email')!, { target: { value: email } });
    fireEvent.change(document.getElementById('signin-password')!, { target: { value: password } });
  };
  return { loginHandler, signupHandler, fill };
}

describe('LoginForm', () => {
  it.each([
    ['an e-mail of 4 characters with "@"', 'a@bc', 'secret-1', false],
    ['an e-mail of 5 characters with "@"', 'a@b.c', 'secret-1', true],
    ['an e-mail without "@"', 'abcdef', 'secret-1', false],
    ['a password of 3 characters', 'a@b.c', 'abc', false],
    ['a password of exactly 4 characters', 'a@b.c', 'abcd', true],
  ])('with %s submits: %s', (_name, email, password, submits) => {
    const { loginHandler, fill } = renderForm();
    fill(email, password);
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(loginHandler).toHaveBeenCalledTimes(submits ? 1 : 0);
    if (submits) expect(loginHandler).toHaveBeenCalledWith(email, password);
  });

  it('marks both fields invalid when an incomplete form is submitted', () => {
    renderForm();
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(screen.getByPlaceholderText('Enter a valid email')).toBeTruthy();
    expect(screen.getByPlaceholderText('Password must be at least six characters')).toBeTruthy();
  });

  it('keeps spaces in a password as typed', () => {
    const { loginHandler, fill } = renderForm();
    fill(' a@b.c ', ' pass word ');
    fireEvent.click(screen.getByRole('button', { name: 'Sign in' }));
    expect(loginHandler).toHaveBeenCalledWith('a@b.c', ' pass word ');
  });

  it('starts nothing while a sign-in runs', () => {
    const { loginHandler, fill } = renderForm({ loading: true });
    fill('a@b.c', 'secret-1');
    fireEvent.submit(screen.getByRole('form'));
    expect(loginHandler).not.toHaveBeenCalled();
  });

  it('titles the form by role and mode, and switches to sign-up in place when allowed', () => {
    const { signupHandler, fill } = renderForm({ header: 'Non-teaching-staff', allowSignup: true });
    expect(screen.getByRole('heading', { name: 'Non-teaching-staff Login' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Sign up' }));
    expect(screen.getByRole('heading', { name: 'Non-teaching-staff Sign Up' })).toBeTruthy();
    fill('a@b.c', 'secret-1');
    fireEvent.click(screen.getByRole('button', { name: 'Sign up' }));
    expect(signupHandler).toHaveBeenCalledWith('a@b.c', 'secret-1');
    expect(screen.getByText('Already have an account?')).toBeTruthy();
  });
});
