/** The writing assistant's presets, how its instruction is built, and its one server operation. */
import { gql, type ApolloClient } from '@apollo/client';

export interface AiWritingPreset {
  id: string;
  label: string;
  icon: string;
  instruction: string;
  /** Asks for one more word (the language); its field shows this placeholder. */
  inputPlaceholder?: string;
}

export const AI_WRITING_PRESETS: ReadonlyArray<{ group: string; presets: readonly AiWritingPreset[] }> = [
  {
    group: 'Improve',
    presets: [
      {
        id: 'improve',
        label: 'Improve writing',
        icon: '✦',
        instruction:
          'Improve the clarity, flow, and quality of this text. Keep the same meaning and approximate length.',
      },
      {
        id: 'formal',
        label: 'Make formal',
        icon: '🎩',
        instruction: 'Rewrite this text in a formal, professional tone.',
      },
      {
        id: 'casual',
        label: 'Make casual',
        icon: '💬',
        instruction: 'Rewrite this text in a friendly, conversational tone.',
      },
      {
        id: 'concise',
        label: 'Make concise',
        icon: '✂',
        instruction:
          'Rewrite this text to be significantly shorter and more concise while keeping all key information.',
      },
      {
        id: 'expand',
        label: 'Expand',
        icon: '↔',
        instruction: 'Expand this text with more detail, examples, and explanation.',
      },
    ],
  },
  {
    group: 'Fix',
    presets: [
      {
        id: 'grammar',
        label: 'Fix grammar',
        icon: '📝',
        instruction: 'Fix all grammar, spelling, and punctuation errors. Do not change the style or content.',
      },
      {
        id: 'rephrase',
        label: 'Rephrase',
        icon: '🔄',
        instruction: 'Rephrase this text completely while keeping the same meaning.',
      },
    ],
  },
  {
    group: 'Generate',
    presets: [
      {
        id: 'continue',
        label: 'Continue writing',
        icon: '→',
        instruction: 'Continue writing naturally from where this text ends. Match the existing style and tone.',
      },
      { id: 'summarise', label: 'Summarise', icon: '📋', instruction: 'Summarise this text in 2–3 concise sentences.' },
      {
        id: 'bullets',
        label: 'Convert to bullets',
        icon: '•',
        instruction: 'Convert this text into a clear, well-structured bullet point list.',
      },
      {
        id: 'translate',
        label: 'Translate…',
        icon: '🌐',
        instruction: 'Translate this text to',
        inputPlaceholder: 'e.g. French, Spanish, Yoruba…',
      },
    ],
  },
];

export function findPreset(id: string | null): AiWritingPreset | undefined {
  return AI_WRITING_PRESETS.flatMap((group) => group.presets).find((preset) => preset.id === id);
}

/** The selection when there is one, else the whole text. */
export function textToWorkOn(selectionText: string, fullText: string): string {
  return selectionText.trim() ? selectionText.trim() : fullText.trim();
}

/**
 * The instruction sent: the user's own words win; else the preset's, completed by its input
 * ("Translate this text to French."); else none.
 */
export function buildInstruction(custom: string, presetId: string | null, presetInput: string): string {
  if (custom.trim()) return custom.trim();
  const preset = findPreset(presetId);
  if (!preset) return '';
  if (preset.inputPlaceholder && presetInput.trim()) return `${preset.instruction} ${presetInput.trim()}.`;
  return preset.instruction;
}

export const AI_WRITING_ASSIST = gql`
  mutation AiWritingAssist($input: AiWritingAssistInput!) {
    aiWritingAssist(input: $input) {
      result
    }
  }
`;

/** Whether a failure is the request being stopped on purpose. */
export function isAbort(error: unknown): boolean {
  const seen = new Set<unknown>();
  for (let e: unknown = error; e && typeof e === 'object' && !seen.has(e);) {
    seen.add(e);
    if ((e as { name?: unknown }).name === 'AbortError') return true;
    e = (e as { networkError?: unknown; cause?: unknown }).networkError ?? (e as { cause?: unknown }).cause;
  }
  return false;
}

const FALLBACK_ERROR = 'Something went wrong. Please try again.';

/** What the output panel says about a failure: the server's or the network's own words, or a fallback. */
export function failureText(error: unknown): string {
  const apollo = error as { graphQLErrors?: ReadonlyArray<{ message?: string }>; networkError?: { message?: string } };
  const own =
    apollo?.graphQLErrors?.find((e) => e.message)?.message ??
    apollo?.networkError?.message ??
    (error instanceof Error ? error.message : '');
  return own || FALLBACK_ERROR;
}

/** Sends the text and instruction to the school server; `signal` stops the request itself. */
export async function runAiWritingAssist(
  client: ApolloClient<object>,
  input: { instruction: string; text: string },
  signal: AbortSignal,
): Promise<string> {
  const { data } = await client.mutate<{ aiWritingAssist: { result: string | null } | null }>({
    mutation: AI_WRITING_ASSIST,
    variables: { input },
    context: { fetchOptions: { signal } },
    fetchPolicy: 'no-cache',
  });
  return data?.aiWritingAssist?.result ?? '';
}
