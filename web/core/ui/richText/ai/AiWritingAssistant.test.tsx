// @vitest-environment jsdom
import { ApolloClient, ApolloLink, ApolloProvider, InMemoryCache, Observable, type FetchResult } from '@apollo/client';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AiWritingAssistant, type AiWritingAssistantProps } from './AiWritingAssistant';

type Answer = (input: { instruction: string; text: string }) => Observable<FetchResult>;

function open(answer: Answer, props: Partial<AiWritingAssistantProps> = {}) {
  const sent: Array<{ instruction: string; text: string }> = [];
  const link = new ApolloLink((operation) => {
    const input = operation.variables.input as { instruction: string; text: string };
    sent.push(input);
    return answer(input);
  });
  const client = new ApolloClient({ link, cache: new InMemoryCache() });
  const onInsert = vi.fn();
  const onClose = vi.fn();
  render(
    <ApolloProvider client={client}>
      <AiWritingAssistant onInsert={onInsert} onClose={onClose} {...props} />
    </ApolloProvider>,
  );
  return { sent, onInsert, onClose };
}

const answered = (result: string | null) => () => Observable.of({ data: { aiWritingAssist: { result } } });
const never = () => new Observable<FetchResult>(() => undefined);
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

afterEach(() => {
  cleanup();
});

describe('AiWritingAssistant', () => {
  it('has nothing to work with in an empty document, and Run stays disabled', () => {
    open(answered('x'));
    expect(screen.getByTestId('ai-context').textContent).toContain('No text to work with — write something first.');
    fireEvent.click(button('Improve writing'));
    expect(button('▶ Run').disabled).toBe(true);
  });

  it('sends "Translate this text to French." on Enter and inserts the answer over the selection', async () => {
    const { sent, onInsert } = open(answered('[French] Bonjour'), { selectionText: ' Hello ', fullText: 'All' });
    expect(screen.getByTestId('ai-context').textContent).toContain('Working with selected text');
    fireEvent.click(button('Translate…'));
    const language = screen.getByPlaceholderText('e.g. French, Spanish, Yoruba…');
    fireEvent.change(language, { target: { value: 'French' } });
    fireEvent.keyDown(language, { key: 'Enter' });
    await waitFor(() => expect(screen.getByText('✓ Complete')).toBeTruthy());
    expect(sent).toEqual([{ instruction: 'Translate this text to French.', text: 'Hello' }]);
    expect(screen.getByText('Will replace your selection')).toBeTruthy();
    fireEvent.click(button('Replace selection ✦'));
    expect(onInsert).toHaveBeenCalledWith('[French] Bonjour');
  });

  it('stops a running request with no error text, Insert staying disabled', async () => {
    open(never, { fullText: 'Some text.' });
    fireEvent.click(button('Summarise'));
    fireEvent.click(button('▶ Run'));
    expect(screen.getByTestId('ai-output').textContent).toBe('Generating…');
    expect(button('Improve writing').disabled).toBe(true);
    fireEvent.click(button('■ Stop'));
    expect(screen.getByTestId('ai-output').textContent).toBe('Output will appear here');
    expect(button('Insert ✦').disabled).toBe(true);
    expect(button('▶ Run').disabled).toBe(false);
  });

  it.each([
    [
      'the error message',
      new Error('Response not successful: Received status code 500'),
      '⚠ Response not successful: Received status code 500',
    ],
    ['a fallback for an error without one', new Error(''), '⚠ Something went wrong. Please try again.'],
  ])('shows %s in the output panel', async (_case, error, shown) => {
    open(() => new Observable<FetchResult>((observer) => observer.error(error)), { fullText: 'Text.' });
    fireEvent.change(screen.getByPlaceholderText('e.g. "Add a persuasive conclusion paragraph"'), {
      target: { value: 'Make it shine' },
    });
    fireEvent.click(button('▶ Run'));
    await waitFor(() => expect(screen.getByTestId('ai-output').textContent).toBe(shown));
    expect(button('Insert ✦').disabled).toBe(true);
  });

  it('counts an absent result as empty output, which cannot be inserted', async () => {
    open(answered(null), { fullText: 'Text.' });
    fireEvent.click(button('Make concise'));
    fireEvent.click(button('▶ Run'));
    await waitFor(() => expect(screen.getByText('✓ Complete')).toBeTruthy());
    expect(button('Insert ✦').disabled).toBe(true);
    expect(screen.getByText('Run a prompt to generate output')).toBeTruthy();
  });
});
