import { useApolloClient } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { RteDialog } from '../RteDialog';
import {
  AI_WRITING_PRESETS,
  buildInstruction,
  failureText,
  findPreset,
  isAbort,
  runAiWritingAssist,
  textToWorkOn,
} from './aiWriting';
import styles from './AiWritingAssistant.module.css';

export interface AiWritingAssistantProps {
  /** Receives the output to put in place of the selection, or at the cursor. */
  onInsert: (text: string) => void;
  onClose: () => void;
  selectionText?: string;
  fullText?: string;
}

/**
 * The "AI" button's dialog: one instruction (a preset or the user's own words) and the selected or
 * whole text go to the school server, whose answer can then be put into the editor.
 */
export function AiWritingAssistant({ onInsert, onClose, selectionText = '', fullText = '' }: AiWritingAssistantProps) {
  const client = useApolloClient();
  const [presetId, setPresetId] = useState<string | null>(null);
  const [custom, setCustom] = useState('');
  const [presetInput, setPresetInput] = useState('');
  const [output, setOutput] = useState('');
  const [error, setError] = useState('');
  const [running, setRunning] = useState(false);
  const [done, setDone] = useState(false);
  const request = useRef<AbortController | null>(null);
  const outputBody = useRef<HTMLDivElement>(null);

  const hasSelection = selectionText.trim() !== '';
  const text = textToWorkOn(selectionText, fullText);
  const instruction = buildInstruction(custom, presetId, presetInput);
  const preset = findPreset(presetId);
  const canRun = !running && text !== '' && (custom.trim() !== '' || preset !== undefined);
  const ready = done && !running && output.trim() !== '';

  useEffect(() => () => request.current?.abort(), []);
  useEffect(() => {
    if (outputBody.current) outputBody.current.scrollTop = outputBody.current.scrollHeight;
  }, [output]);

  const run = async () => {
    if (!instruction || !text) return;
    const controller = new AbortController();
    request.current = controller;
    setOutput('');
    setError('');
    setDone(false);
    setRunning(true);
    try {
      const result = await runAiWritingAssist(client, { instruction, text }, controller.signal);
      if (request.current !== controller) return;
      setOutput(result);
      setDone(true);
    } catch (failure) {
      if (request.current !== controller || controller.signal.aborted || isAbort(failure)) return;
      setError(failureText(failure));
    } finally {
      if (request.current === controller) {
        request.current = null;
        setRunning(false);
      }
    }
  };

  const stop = () => {
    request.current?.abort();
    request.current = null;
    setRunning(false);
  };

  const choosePreset = (id: string) => {
    setPresetId(id);
    setCustom('');
    if (!findPreset(id)?.inputPlaceholder) setPresetInput('');
  };

  let body: string;
  if (running && !output) body = 'Generating…';
  else if (error) body = `⚠ ${error}`;
  else if (output) body = output;
  else body = 'Output will appear here';

  const footer = (
    <>
      <span className={styles.hint}>
        {ready
          ? hasSelection
            ? 'Will replace your selection'
            : 'Will insert at cursor'
          : 'Run a prompt to generate output'}
      </span>
      <button type="button" onClick={onClose}>
        Cancel
      </button>
      <button type="button" data-primary disabled={!ready} onClick={() => onInsert(output)}>
        {hasSelection ? 'Replace selection ✦' : 'Insert ✦'}
      </button>
    </>
  );

  return (
    <RteDialog
      label="AI Writing Assistant"
      title="✦ AI Writing Assistant"
      onClose={onClose}
      backdropCloses={!running}
      footer={footer}
    >
      <div className={styles.context} data-testid="ai-context">
        <strong>{hasSelection ? 'Working with selected text' : 'Working with full document'}</strong>
        <p>{text || 'No text to work with — write something first.'}</p>
      </div>

      <div className={styles.presets}>
        {AI_WRITING_PRESETS.map(({ group, presets }) => (
          <div key={group} className={styles.group}>
            <span className={styles.groupName}>{group}</span>
            {presets.map((p) => (
              <button
                key={p.id}
                type="button"
                aria-pressed={presetId === p.id}
                disabled={running}
                onClick={() => choosePreset(p.id)}
              >
                <span aria-hidden="true">{p.icon}</span> {p.label}
              </button>
            ))}
          </div>
        ))}
      </div>

      {preset?.inputPlaceholder && (
        <input
          autoFocus
          aria-label={preset.label}
          placeholder={preset.inputPlaceholder}
          value={presetInput}
          disabled={running}
          onChange={(event) => setPresetInput(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && canRun) {
              event.preventDefault();
              void run();
            }
          }}
        />
      )}

      <label className={styles.custom}>
        Or write a custom instruction
        <input
          placeholder={'e.g. "Add a persuasive conclusion paragraph"'}
          value={custom}
          disabled={running}
          onChange={(event) => {
            setCustom(event.target.value);
            setPresetId(null);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && canRun) {
              event.preventDefault();
              void run();
            }
          }}
        />
      </label>

      <div>
        {running ? (
          <button type="button" onClick={stop}>
            ■ Stop
          </button>
        ) : (
          <button type="button" disabled={!canRun} onClick={() => void run()}>
            ▶ Run
          </button>
        )}
      </div>

      <section className={styles.output} aria-label="Output">
        <div className={styles.outputHead}>
          <span>Output</span>
          {running && <span className={styles.dots} aria-label="Working" />}
          {done && !running && <span className={styles.complete}>✓ Complete</span>}
        </div>
        <div ref={outputBody} className={error ? styles.outputError : styles.outputBody} data-testid="ai-output">
          {body}
        </div>
      </section>
    </RteDialog>
  );
}
