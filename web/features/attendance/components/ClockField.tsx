import { useEffect, useState } from 'react';
import { TimeSelect } from '@/core/ui/widgets/TimeSelect';
import { chooseClockPart, readClockText, writeClockText } from '../utils/clockText';

/**
 * A stored clock text ("7:40 AM") as hour, minute and AM/PM lists. A part chosen while another is
 * still empty stays in the field; the text is stored once all three are chosen.
 */
export function ClockField({
  label,
  value,
  onChange,
}: {
  label: string;
  value: unknown;
  onChange: (text: string) => void;
}) {
  const [shown, setShown] = useState(() => readClockText(value));
  useEffect(() => {
    // A new stored text from outside (not the one this field just wrote) replaces the choice.
    setShown((current) => (writeClockText(current) === value ? current : readClockText(value)));
  }, [value]);
  return (
    <fieldset aria-label={label} style={{ border: 0, padding: 0, margin: 0 }}>
      <legend>{label}</legend>
      <TimeSelect
        time={shown}
        changeTime={(part, picked) => {
          const { choice, text } = chooseClockPart(shown, part, picked);
          setShown(choice);
          if (text) onChange(text);
        }}
      />
    </fieldset>
  );
}
