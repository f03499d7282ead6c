import RcSlider, { type SliderProps } from 'rc-slider';
import 'rc-slider/assets/index.css';

export type { SliderProps };

/** rc-slider with its style sheet: one value or a range (`range`), marks, steps and keyboard use. */
export function Slider(props: SliderProps) {
  return <RcSlider {...props} />;
}
