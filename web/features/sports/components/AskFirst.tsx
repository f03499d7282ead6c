import { useState, type ReactNode } from 'react';
import { KitButton, type KitButtonKind } from '@/core/ui/compact/kit';
import { Prompt } from '@/core/ui/kit/Prompt';

/** A button that asks for confirmation before it acts; the prompt closes once the action is done. */
export function AskFirst({
  label,
  header,
  text,
  onOk,
  disabled,
  kind = 'danger',
  title,
  ariaLabel,
}: {
  label: ReactNode;
  header: string;
  text: string;
  onOk: () => Promise<unknown>;
  disabled?: boolean;
  kind?: KitButtonKind;
  title?: string;
  ariaLabel?: string;
}) {
  const [asking, setAsking] = useState(false);
  return (
    <>
      <KitButton kind={kind} disabled={disabled} title={title} aria-label={ariaLabel} onClick={() => setAsking(true)}>
        {label}
      </KitButton>
      <Prompt
        show={asking}
        setShow={setAsking}
        header={header}
        text={text}
        onClick={() => {
          setAsking(false);
          void onOk();
        }}
      />
    </>
  );
}
